package org.kaiki.test;

import java.io.IOException;
import java.lang.reflect.InvocationTargetException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.kaiki.engine.KaikiNative;

/**
 * The game in this JVM through libkaiki.so, driven as a host app drives it: started with the
 * activity, stepped frame by frame on a virtual clock, touched in surface pixels, given keys,
 * and sent the host's commands from a thread of the host's own. The host activity's calls are
 * checked, in order and with their arguments, against what the headless tests expect.
 *
 * <p>Argument: "full" (the host has every method) or "partial" (it lacks some). System
 * properties: kaiki.assets (the asset folder), kaiki.work (a scratch folder), kaiki.hostClass
 * (the host activity's binary name), kaiki.hostClassPath (its JNI class path), kaiki.appLink
 * (the app-link address the library was built with).
 */
public final class JniGameTest {
  private static final float logicalWidth = 720;
  private static final float logicalHeight = 1280;
  private static final int menuKey = 18;
  private static final int backKey = 6;

  private static int failures = 0;
  private static String section = "";
  private static long frames = 0; // game frames stepped since the start
  private static int surfaceWidth = 1080;
  private static int surfaceHeight = 1920;

  /** The platform's side: log lines and message boxes, with the thread they came on. */
  static final class Platform implements KaikiNative.Platform {
    final List<String> lines = new ArrayList<>();
    final List<String> boxes = new ArrayList<>();

    @Override
    public synchronized void log(String tag, String text) {
      lines.add(tag + ": " + text + " [" + Thread.currentThread().getName() + "]");
    }

    @Override
    public synchronized void messageBox(String message, String title) {
      boxes.add(message + "/" + title);
    }

    synchronized List<String> lines() {
      return new ArrayList<>(lines);
    }

    synchronized List<String> boxes() {
      return new ArrayList<>(boxes);
    }

    synchronized void clear() {
      lines.clear();
      boxes.clear();
    }
  }

  private static final Platform platform = new Platform();

  public static void main(String[] args) throws Exception {
    String mode = args.length > 0 ? args[0] : "full";
    Path work = Path.of(System.getProperty("kaiki.work"));
    Files.createDirectories(work);
    KaikiNative.setPlatform(platform);
    Class<?> host =
        Class.forName(System.getProperty("kaiki.hostClass"), true, JniGameTest.class.getClassLoader());
    Object activity = host.getDeclaredConstructor().newInstance();
    try {
      if (mode.equals("full")) {
        fullHost(activity, work);
        onlineHost(activity);
        startRefusals(activity, work);
        nativeThread();
      } else {
        partialHost(activity, work);
      }
    } catch (Throwable t) {
      // An exception out of an entry means one was left pending in the library.
      failures++;
      System.out.println("FAIL " + section + ": " + t);
      t.printStackTrace(System.out);
    }
    System.out.println(failures == 0 ? "JVM test " + mode + " passed" : failures + " checks failed");
    System.exit(failures == 0 ? 0 : 1);
  }

  // ---- the host with every method, offline, through the title, the list and an episode

  static void fullHost(Object activity, Path work) throws Exception {
    section = "start-up";
    Path settings = work.resolve("settings-full");
    Files.deleteIfExists(settings);
    HostCalls.clear();
    platform.clear();
    KaikiNative.surfaceSize(surfaceWidth, surfaceHeight); // before start: kept for it
    check("start", KaikiNative.start(activity, assets(), settings.toString()));
    frames = 0;
    List<String> lines = platform.lines();
    check(
        "one log line under main, on this thread: " + lines,
        lines.size() == 1
            && lines.get(0).startsWith("main: ")
            && lines.get(0).endsWith("[" + Thread.currentThread().getName() + "]"));

    section = "logo and title";
    runUntil(5.0 - 1.0 / 60);
    expectCalls("nothing during the logo", 0);
    step();
    expectCalls("the title tells its scene code at 5 s", 0, "SceneChange(0)");
    runUntil(6.5 - 1.0 / 60);
    expectCalls("no strip yet", 1);
    step();
    expectCalls("the strip asks for the network at 6.5 s", 1, "isConnected()");
    check("every host call on this thread", allOnThread(Thread.currentThread().getName()));

    section = "touches on the start button";
    int mark = HostCalls.count();
    touch("began", 0, 360, 544);
    touch("moved", 0, 360, 1000); // off the button
    touch("ended", 0, 360, 1000);
    touch("began", 1, 360, 544);
    touch("cancelled", 1, 360, 544);
    expectCalls("a touch moved off the button or cancelled does not press it", mark);
    tap(360, 544);
    expectCalls("the start button opens the episode list", mark, "SceneChange(1)");

    section = "keys in the episode list";
    mark = HostCalls.count();
    key(menuKey);
    expectCalls("the menu key asks for the host's menu", mark, "OriginalMenu(1)");
    key(backKey);
    check("the back key opens the exit message box: " + platform.boxes(),
        platform.boxes().equals(List.of("ExitAd/command")));
    runFor(1.5);
    expectCalls("the list's delayed set-up", mark, "OriginalMenu(1)", "googleplusVisible()",
        "isConnected()");

    section = "episode 1";
    mark = HostCalls.count();
    tap(360, logicalHeight * 0.765f);
    expectCalls("episode button 1", mark, "googleplusInvisible()", "SceneChange(2)");
    key(menuKey);
    expectCalls("the menu key in the episode", mark, "googleplusInvisible()", "SceneChange(2)",
        "OriginalMenu(2)");

    section = "the host's commands from its own thread";
    for (String[] command : new String[][] {{"logView", "MenuLOg"}, {"hiddeMessage", "MenuHidden"}}) {
      fromHostThread(activity, command[0]);
      check(command[0] + " sets " + command[1] + " and flushes it",
          storedFlag(settings, command[1]).equals("true"));
      step();
      check("the episode takes " + command[1] + " at the next frame",
          storedFlag(settings, command[1]).equals("false"));
    }
    mark = HostCalls.count();
    fromHostThread(activity, "TitleBack");
    step();
    expectCalls("TitleBack in an episode goes back to the list", mark, "SceneChange(1)");
    runFor(1.5);
    mark = HostCalls.count();
    fromHostThread(activity, "TitleBack");
    step();
    expectCalls("TitleBack in the list goes back to the title", mark, "googleplusInvisible()",
        "SceneChange(0)");

    section = "pause and resume";
    mark = HostCalls.count();
    KaikiNative.pause();
    for (int i = 0; i < 600; i++) KaikiNative.frame(); // game time stands still
    KaikiNative.resume();
    runFor(1.5 - 1.0 / 60);
    expectCalls("paused frames are no game time", mark);
    step();
    expectCalls("the title's strip 1.5 s of game time after it began", mark, "isConnected()");

    section = "another thread";
    final boolean[] refused = {false};
    Thread other = new Thread(() -> {
      try {
        KaikiNative.frame();
      } catch (IllegalStateException expected) {
        refused[0] = true;
      }
    }, "not-the-main-loop");
    other.start();
    other.join();
    check("an entry from another thread is refused", refused[0]);

    section = "stop";
    KaikiNative.stop();
    mark = HostCalls.count();
    KaikiNative.frame();
    fromHostThread(activity, "logView");
    check("after stop nothing runs", HostCalls.count() == mark);
  }

  // ---- online: the link strip hands followed links to AppLink

  static void onlineHost(Object activity) throws Exception {
    section = "online";
    HostCalls.clear();
    HostCalls.setOnline(true);
    check("start again, settings in memory", KaikiNative.start(activity, assets(), null));
    frames = 0;
    surfaceWidth = 540;
    surfaceHeight = 960;
    KaikiNative.surfaceSize(surfaceWidth, surfaceHeight);
    runUntil(6.5);
    expectCalls("title online", 0, "SceneChange(0)", "isConnected()");
    String appLink = System.getProperty("kaiki.appLink");
    String[] links = {appLink, "https://example.org/other", "https://example.org/\uD835\uDCA6\u602A\u5947"};
    for (String link : links) KaikiNative.linkFollowed(link);
    expectCalls("each followed link goes to AppLink as it was", 2,
        Arrays.stream(links).map(l -> "AppLink(" + l + ")").toArray(String[]::new));
    int mark = HostCalls.count();
    tap(360, 544);
    runFor(1.5);
    KaikiNative.linkFollowed(appLink);
    expectCalls("the list's strip too", mark, "SceneChange(1)", "googleplusVisible()",
        "isConnected()", "AppLink(" + appLink + ")");
    KaikiNative.stop();
    HostCalls.setOnline(false);
  }

  // ---- a start that cannot be

  static void startRefusals(Object activity, Path work) throws Exception {
    section = "refused starts";
    platform.clear();
    check("no game without its assets",
        !KaikiNative.start(activity, work.resolve("no-such-folder").toString(), null));
    check("the reason in the log: " + platform.lines(),
        platform.lines().size() == 1 && platform.lines().get(0).startsWith("kaiki: "));
    check("start", KaikiNative.start(activity, assets(), null));
    check("only one game at a time", !KaikiNative.start(activity, assets(), null));
    KaikiNative.stop();
  }

  // ---- the backend on a thread the JVM did not start

  static void nativeThread() throws Exception {
    section = "a native thread";
    HostCalls.clear();
    platform.clear();
    String hostPath = System.getProperty("kaiki.hostClassPath");
    // Many calls on one attached thread, which has no native frame to pop: a local reference
    // left behind by a call would pile up past what -Xcheck:jni lets pass.
    check("the host class found from a native thread",
        NativeProbe.callFromNativeThread(hostPath, "SceneChange", "(I)V", "42", 50));
    check("a string argument there",
        NativeProbe.callFromNativeThread(hostPath, "AppLink", "(Ljava/lang/String;)V", "x", 50));
    List<HostCalls.Call> calls = HostCalls.all();
    check("called there: " + calls.get(0) + " … " + calls.size(),
        calls.size() == 100
            && calls.get(0).text().equals("SceneChange(42)")
            && calls.get(99).text().equals("AppLink(x)")
            && calls.stream().allMatch(c -> c.thread().equals("kaiki-native")));
    check("a missing method is nothing",
        !NativeProbe.callFromNativeThread(hostPath, "noSuchMethod", "(I)V", "1", 1));
    check("a missing class is nothing",
        !NativeProbe.callFromNativeThread("org/kaiki/NoSuchHost", "SceneChange", "(I)V", "1", 1));
    int before = HostCalls.count();
    check("found", NativeProbe.callFromNativeThread(hostPath, "SceneChange", "(I)V", "x", 1));
    check("but not called with an argument that does not fit: " + platform.lines(),
        HostCalls.count() == before
            && platform.lines().equals(List.of(
                "kaiki: host method SceneChange(I)V not called: its arguments do not fit the"
                    + " signature [kaiki-native]")));
    platform.clear();
    NativeProbe.logFromNativeThread("org/kaiki/engine/KaikiNative", "probe", "to the platform");
    check("the log line through our class: " + platform.lines(),
        platform.lines().equals(List.of("probe: to the platform [kaiki-native]")));
    // Checked by the test's runner in the output: "probe: to standard error".
    NativeProbe.logFromNativeThread("org/kaiki/NoSuchPlatform", "probe", "to standard error");
    for (Thread t : Thread.getAllStackTraces().keySet()) {
      check("the attached threads are detached when they end", !t.getName().equals("kaiki-native"));
    }
  }

  // ---- the host that lacks methods

  static void partialHost(Object activity, Path work) throws Exception {
    section = "partial host";
    Path settings = work.resolve("settings-partial");
    Files.deleteIfExists(settings);
    HostCalls.clear();
    KaikiNative.surfaceSize(surfaceWidth, surfaceHeight);
    check("start", KaikiNative.start(activity, assets(), settings.toString()));
    frames = 0;
    runUntil(6.5);
    expectCalls("SceneChange with another signature and no isConnected: no calls", 0);
    tap(360, 544);
    key(menuKey);
    // OriginalMenu threw; the library cleared it, so these frames go on.
    expectCalls("in the list, the menu is asked for", 0, "OriginalMenu(1)");
    runFor(1.5);
    expectCalls("the list's set-up, offline", 0, "OriginalMenu(1)", "googleplusVisible()");
    tap(360, logicalHeight * 0.32f); // the share button: the host has no facebookShare
    tap(360, logicalHeight * 0.765f); // episode 1: no googleplusInvisible, SceneChange(long)
    key(menuKey);
    expectCalls("in episode 1", 0, "OriginalMenu(1)", "googleplusVisible()", "OriginalMenu(2)");
    fromHostThread(activity, "logView");
    check("logView still works", storedFlag(settings, "MenuLOg").equals("true"));
    step();
    check("and is taken", storedFlag(settings, "MenuLOg").equals("false"));
    fromHostThread(activity, "TitleBack");
    step();
    runFor(1.5);
    expectCalls("TitleBack: back in the list", 3, "googleplusVisible()");
    KaikiNative.stop();
  }

  // ---- driving

  static String assets() {
    return System.getProperty("kaiki.assets");
  }

  static void step() {
    KaikiNative.frame();
    frames++;
  }

  static void runUntil(double seconds) {
    long target = Math.round(seconds * 60);
    while (frames < target) step();
  }

  static void runFor(double seconds) {
    runUntil(frames / 60.0 + seconds);
  }

  // A touch at a logical point (720 x 1280, origin lower left), given in surface pixels.
  static void touch(String phase, int id, float x, float y) {
    float px = x * surfaceWidth / logicalWidth;
    float py = surfaceHeight - y * surfaceHeight / logicalHeight;
    switch (phase) {
      case "began" -> KaikiNative.touchBegan(id, px, py);
      case "moved" -> KaikiNative.touchMoved(id, px, py);
      case "ended" -> KaikiNative.touchEnded(id, px, py);
      default -> KaikiNative.touchCancelled(id, px, py);
    }
    step();
  }

  static void tap(float x, float y) {
    touch("began", 0, x, y);
    touch("ended", 0, x, y);
  }

  static void key(int code) {
    KaikiNative.keyReleased(code);
    step();
  }

  // Calls one of the activity's native methods from a thread of the host's own, as the host's
  // menu does, and waits for it.
  static void fromHostThread(Object activity, String method) throws InterruptedException {
    Throwable[] thrown = {null};
    Thread t = new Thread(() -> {
      try {
        activity.getClass().getMethod(method).invoke(activity);
      } catch (InvocationTargetException e) {
        thrown[0] = e.getCause();
      } catch (ReflectiveOperationException e) {
        thrown[0] = e;
      }
    }, "host-menu");
    t.start();
    t.join();
    check(method + " from the host's thread returns normally: " + thrown[0], thrown[0] == null);
  }

  // The stored value of a host command flag in the settings file ("" when it is not there).
  static String storedFlag(Path settings, String key) throws IOException {
    if (!Files.exists(settings)) return "";
    for (String line : Files.readAllLines(settings, StandardCharsets.UTF_8)) {
      String[] f = line.split(" ");
      if (f.length == 3 && f[0].equals("bool") && f[1].equals(key)) return f[2];
    }
    return "";
  }

  static boolean allOnThread(String name) {
    return HostCalls.all().stream().allMatch(c -> c.thread().equals(name));
  }

  // ---- checks

  static void check(String what, boolean ok) {
    if (ok) return;
    failures++;
    System.out.println("FAIL " + section + ": " + what + " (at frame " + frames + ")");
  }

  static void expectCalls(String what, int from, String... expected) {
    List<String> got = HostCalls.since(from);
    check(what + ": expected " + Arrays.asList(expected) + ", got " + got,
        got.equals(Arrays.asList(expected)));
  }
}
