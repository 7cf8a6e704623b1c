package org.kaiki.test;

import java.util.ArrayList;
import java.util.List;

/** What the test host activity was called with, in order, and on which thread. */
public final class HostCalls {
  /** One static call: "SceneChange(0)", and the name of the thread it came on. */
  public record Call(String text, String thread) {}

  private static final List<Call> calls = new ArrayList<>();
  private static volatile boolean online = false;

  private HostCalls() {}

  /** Records name(args…) as the host activity's static method receives it. */
  public static synchronized void record(String name, Object... args) {
    StringBuilder text = new StringBuilder(name).append('(');
    for (int i = 0; i < args.length; i++) text.append(i == 0 ? "" : ",").append(args[i]);
    calls.add(new Call(text.append(')').toString(), Thread.currentThread().getName()));
  }

  public static synchronized List<Call> all() {
    return new ArrayList<>(calls);
  }

  /** The texts of the calls from index `from` on. */
  public static synchronized List<String> since(int from) {
    List<String> out = new ArrayList<>();
    for (Call c : calls.subList(from, calls.size())) out.add(c.text());
    return out;
  }

  public static synchronized int count() {
    return calls.size();
  }

  public static synchronized void clear() {
    calls.clear();
  }

  /** What isConnected answers. */
  public static boolean online() {
    return online;
  }

  public static void setOnline(boolean on) {
    online = on;
  }
}
