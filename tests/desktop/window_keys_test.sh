#!/usr/bin/env bash
# The desktop reader's keys in a real window on a virtual X server, read back from the trace:
# Space and Enter touch the message window, the wheel opens the backlog, pages it and closes it
# at its newest entry, H hides the window, A turns auto-read on (the story goes on by itself)
# and off, F11 toggles fullscreen (a virtual X server has no window manager to show it: the
# window's own state says it). Then what the window remembers between runs: size, fullscreen
# and auto-read, a file of the last run's state, and a corrupt one that gives the defaults with
# one warning.
set -euo pipefail
kaiki=$1
. "$(dirname "$0")/window_harness.sh"
state="$dir/settings.window"
key_touch='"ev":"touch","phase":"began","x":360,"y":304.64'
step() { echo "\"ev\":\"step\",\"episode\":1,\"step\":$1}"; }
geometry_is() { xdotool getwindowgeometry "$wid" | grep -q "Geometry: $1\$"; }
says() { grep -qx "$1" "$state"; }
# Each line given is in the kept state, or the test fails showing the state.
kept() {
  for line; do
    says "$line" || { echo "window test: the kept state lacks '$line':" >&2; cat "$state" >&2; exit 1; }
  done
}

# ---- the keys, with no state kept yet: the default window
start_kaiki --start episode:1
wait_until "the first page" seen "$(step 1)"
wait_until "the default size" geometry_is 450x800

xdotool key space
wait_until "Space's touch on the message window" seen "$key_touch"
press_until_step() { # key, step
  xdotool key "$1"
  sleep 0.3
  seen "$(step "$2")"
}
wait_until "Enter to turn the page" press_until_step Return 2

xdotool mousemove --window "$wid" 225 400
xdotool click 4
wait_until "the wheel to open the backlog" seen '"ev":"visible","node":"20","on":true'
seen '"ev":"native","method":"logView"'
entries=$(count '"ev":"text","node":"20/19"')
xdotool click 4
wait_until "the wheel up to an older entry" test "$(count '"ev":"text","node":"20/19"')" -gt "$entries"
entries=$(count '"ev":"text","node":"20/19"')
xdotool click 5
wait_until "the wheel down to the newest entry" test "$(count '"ev":"text","node":"20/19"')" -gt "$entries"
seen '"ev":"visible","node":"20","on":false' && { echo "window test: the backlog closed early" >&2; exit 1; }
xdotool click 5
wait_until "the wheel down at the newest entry to close it" seen '"ev":"visible","node":"20","on":false'

xdotool key h
wait_until "H to hide the window" seen '"ev":"visible","node":"1","on":false'
xdotool key space
wait_until "a touch to bring it back" test "$(count '"ev":"visible","node":"1","on":true')" -ge 2

xdotool key a
wait_until "auto-read to turn the page by itself" seen "$(step 3)"
xdotool key a
xdotool key F11
wait_until "fullscreen to be kept" says "fullscreen yes"
quit_kaiki
kept "fullscreen yes" "size 450x800" "auto-read no"

# ---- fullscreen again from the kept state; F11 back; auto-read on is kept
start_kaiki --start episode:1
xdotool key F11
wait_until "fullscreen off to be kept" says "fullscreen no"
xdotool key a
quit_kaiki
kept "fullscreen no" "auto-read yes"

# ---- a kept size and reading time; auto-read reads from the first page without a key
printf '# kaiki window\nsize 360x640\nfullscreen no\nauto-read yes\nreading-time 0.5\n' >"$state"
start_kaiki --start episode:1
wait_until "the kept size" geometry_is 360x640
wait_until "auto-read to go on from the first page" seen "$(step 2)"
quit_kaiki
kept "size 360x640" "reading-time 0.50"

# ---- a corrupt state: the defaults and one warning; the file is ours again afterwards
printf 'size 9x9\n\001\n' >"$state"
start_kaiki --start episode:1
wait_until "the default size" geometry_is 450x800
warnings=$(grep -c 'window.s state .* is not a window state of kaiki; using the defaults' "$dir/kaiki.log" || true)
[ "$warnings" -eq 1 ] || { echo "window test: $warnings warnings for a corrupt state" >&2; cat "$dir/kaiki.log" >&2; exit 1; }
quit_kaiki
kept "size 450x800"
echo "window test: keys, wheel, hide, auto-read, fullscreen and the kept state: ok"
