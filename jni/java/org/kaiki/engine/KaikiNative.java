package org.kaiki.engine;

/**
 * The game's native library as a host app drives it. Loading this class loads libkaiki.so,
 * which registers these entries and the host activity's three native methods (logView,
 * hiddeMessage, TitleBack).
 *
 * <p>Every entry but {@link #setPlatform} runs on the host's main loop thread: the thread that
 * called {@link #start}. Called from another thread while the game runs, an entry throws
 * IllegalStateException; called while no game runs, it does nothing. The host activity's native
 * methods may be called from any thread.
 *
 * <p>Time is virtual: each {@link #frame} is one step of 1/60 s of game time. The host calls it
 * once per display refresh at 60 Hz (on another rate, whenever 1/60 s of its clock has passed);
 * game time stands still between calls.
 */
public final class KaikiNative {
  static {
    System.loadLibrary("kaiki");
  }

  private KaikiNative() {}

  /** Where the game's log lines and its message box go. */
  public interface Platform {
    void log(String tag, String text);

    /** The game asks for a message box; ("ExitAd", "command") is the host's exit command. */
    void messageBox(String message, String title);
  }

  private static volatile Platform platform;

  /** Sets where log lines and message boxes go; any thread. Without one, standard error. */
  public static void setPlatform(Platform p) {
    platform = p;
  }

  // Called by the library, on the thread the game runs on.
  static void log(String tag, String text) {
    Platform p = platform;
    if (p != null) {
      p.log(tag, text);
    } else {
      System.err.println(tag + ": " + text);
    }
  }

  static void messageBox(String message, String title) {
    Platform p = platform;
    if (p != null) {
      p.messageBox(message, title);
    } else {
      System.err.println("message box: " + message + " (" + title + ")");
    }
  }

  /**
   * Starts the game: one log line under "main", then the logo scene. The calling thread becomes
   * the main loop thread. False (with the reason in the log, tag "kaiki") when a game runs
   * already, the asset folder is missing or the settings file cannot be used.
   *
   * @param activity the host activity (the game's calls into the host are static, on the host
   *     class the library was built for)
   * @param assetRoot the folder holding the asset folders (GameTop, h01warauotoko, …)
   * @param settingsFile the stored settings file, or null to keep them in memory
   */
  public static native boolean start(Object activity, String assetRoot, String settingsFile);

  /** Ends the game and releases it; start may be called again. */
  public static native void stop();

  /** The surface's size in pixels; may come before start. */
  public static native void surfaceSize(int width, int height);

  /** One step of game time (1/60 s); nothing while paused. */
  public static native void frame();

  /** Touches in surface pixels, origin top left, y down; id tells fingers apart. */
  public static native void touchBegan(int id, float x, float y);

  public static native void touchMoved(int id, float x, float y);

  public static native void touchEnded(int id, float x, float y);

  public static native void touchCancelled(int id, float x, float y);

  /** A key released, with the engine's key code: 6 back, 18 menu. */
  public static native void keyReleased(int code);

  /** The app went to the background: game time stops and the music pauses. */
  public static native void pause();

  /** The app came back: game time goes on and the music resumes. */
  public static native void resume();

  /** The link strip's web page asks to follow url; the game hands it to the host's AppLink. */
  public static native void linkFollowed(String url);
}
