#!/usr/bin/env bash
# The game in a real window on a virtual X server: it starts at the title, a click on the start
# button opens the episode list, Escape asks "Quit?" and Y answers yes, and kaiki exits with 0.
# The window runs on the real clock, so each step waits (at most 20 s) for the trace to show it.
set -euo pipefail
kaiki=$1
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

# A display number of our own.
for n in $(seq 150 250); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 800x900x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display SDL_AUDIODRIVER=dummy
# Under the address sanitizer: the X, D-Bus and audio libraries a window loads keep memory for
# the life of the process and some are unloaded before the leak check can name them. Leaks of
# our own window code are checked in-process by the renderer, host and audio tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Waits until `test` succeeds, checking every tenth of a second, for at most 20 s.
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

wait_until "the X server" xdotool getmouselocation
"$kaiki" --start title --size 450x800 --settings "$dir/settings" --trace "$dir/trace" \
  >"$dir/kaiki.log" 2>&1 &
game=$!
wait_until "the title scene" seen '"layer":"TitleScene"'
wid=$(xdotool search --sync --name '^kaiki$' | head -1)
xdotool windowmove "$wid" 0 0 windowfocus "$wid"

# The start button's centre, (360, 544) of 720 x 1280 with y up, is (225, 460) in the window.
# It takes touches once the title has faded in: click until the episode list shows.
click_start() {
  xdotool mousemove --window "$wid" 225 460 click 1
  sleep 0.3
  seen '"layer":"ScenarioSelectScene"'
}
wait_until "the episode list" click_start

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
rc=0
wait "$game" || rc=$?
game=
[ "$rc" -eq 0 ] || { echo "window test: kaiki exited with $rc" >&2; cat "$dir/kaiki.log" >&2; exit 1; }
echo "window test: title, episode list, quit: ok"
