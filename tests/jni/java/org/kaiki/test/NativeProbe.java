package org.kaiki.test;

/**
 * The test library's natives: the JNI host backend used from a thread the JVM did not start,
 * which the game itself never does.
 */
public final class NativeProbe {
  static {
    System.loadLibrary("kaiki_jni_probe");
  }

  private NativeProbe() {}

  /**
   * On a new native thread, looks up the static method `name` with `signature` of `classPath`
   * and calls it `times` times, each call a lookup of its own, with `arg` as an int for "(I)V"
   * when it is a number, else as a string. True if every lookup found it and every class reference was
   * released.
   */
  public static native boolean callFromNativeThread(
      String classPath, String name, String signature, String arg, int times);

  /** On a new native thread, writes a log line through the platform class `platformClass`. */
  public static native void logFromNativeThread(String platformClass, String tag, String text);
}
