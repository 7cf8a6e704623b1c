# Sourced by the window tests: a virtual X server of the test's own, kaiki started in it with a
# trace, waits on what the trace shows (the window runs on the real clock: each wait checks
# every tenth of a second, for at most 20 s), and a quit by the quit question.
# Needs: $kaiki set; sets $dir (removed at exit), $game (kaiki's pid) and $wid (its window).
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "window test needs $tool (tools/deps installs it)" >&2; exit 1; }
done
dir=$(mktemp -d)
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it, so tests running side by side
# never share one.
Xvfb -displayfd 3 -screen 0 800x900x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$dir/display" ] && break
  sleep 0.1
done
[ -s "$dir/display" ] || { echo "window test: Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -1 "$dir/display")" SDL_AUDIODRIVER=dummy
# No session bus here: without an address libdbus tries to start one when SDL starts, and that
# now and then never returns (seen under the address sanitizer on a loaded machine). An address
# that refuses at once gives the game what a desktop without a bus gives it.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-session-bus"
# Under the address sanitizer: the X, D-Bus and audio libraries a window loads keep memory for
# the life of the process and some are unloaded before the leak check can name them. Leaks of
# our own window code are checked in-process by the renderer, host and audio tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Waits until a command succeeds; says what it waited for and fails after 20 s.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 200); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "window test: timed out waiting for $what" >&2
  [ -f "$dir/trace" ] && tail -5 "$dir/trace" >&2
  cat "$dir/kaiki.log" >&2 || true
  return 1
}
seen() { grep -q "$1" "$dir/trace"; }
count() { grep -c "$1" "$dir/trace" || true; }

wait_until "the X server" xdotool getmouselocation

# Starts kaiki with the arguments given (a fresh trace each time) and waits for its window.
start_kaiki() {
  rm -f "$dir/trace"
  "$kaiki" --settings "$dir/settings" --trace "$dir/trace" "$@" >"$dir/kaiki.log" 2>&1 &
  game=$!
  wait_until "the first scene" seen '"ev":"scene"'
  wid=$(xdotool search --sync --name '^kaiki$' | head -1)
  xdotool windowmove "$wid" 0 0 windowfocus "$wid"
}

# Escape asks "Quit?", Y answers yes: kaiki must end with 0.
quit_kaiki() {
  xdotool windowfocus "$wid" key Escape
  wait_until "the quit question" seen '"message":"ExitAd"'
  xdotool key y
  for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game" 2>/dev/null; then
    echo "window test: kaiki is still running after yes" >&2
    exit 1
  fi
  local rc=0
  wait "$game" || rc=$?
  game=
  [ "$rc" -eq 0 ] || { echo "window test: kaiki exited with $rc" >&2; cat "$dir/kaiki.log" >&2; exit 1; }
}
