package org.kaiki.test;

import java.io.File;
import java.lang.reflect.InvocationTargetException;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.List;

/**
 * Runs the JVM test with the game's classes in a class loader of their own, as an app's are:
 * the system class loader does not see them, so a thread attached by the library finds them
 * only through the loader the library saved when it was loaded.
 */
public final class Launcher {
  public static void main(String[] args) throws Exception {
    List<URL> urls = new ArrayList<>();
    for (String jar : System.getProperty("kaiki.test.classpath").split(File.pathSeparator)) {
      urls.add(new File(jar).toURI().toURL());
    }
    ClassLoader parent = ClassLoader.getPlatformClassLoader();
    try (URLClassLoader app = new URLClassLoader(urls.toArray(new URL[0]), parent)) {
      Thread.currentThread().setContextClassLoader(app);
      Class<?> test = app.loadClass("org.kaiki.test.JniGameTest");
      try {
        test.getMethod("main", String[].class).invoke(null, (Object) args);
      } catch (InvocationTargetException e) {
        throw (Exception) e.getCause();
      }
    }
  }
}
