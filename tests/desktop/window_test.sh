#!/usr/bin/env bash
# The game in a real window on a virtual X server: it starts at the title, a click on the start
# button opens the episode list, Escape asks "Quit?" and Y answers yes, and kaiki exits with 0.
set -euo pipefail
kaiki=$1
. "$(dirname "$0")/window_harness.sh"

start_kaiki --start title --size 450x800
wait_until "the title scene" seen '"layer":"TitleScene"'

# The start button's centre, (360, 544) of 720 x 1280 with y up, is (225, 460) in the window.
# It takes touches once the title has faded in: click until the episode list shows.
click_start() {
  xdotool mousemove --window "$wid" 225 460 click 1
  sleep 0.3
  seen '"layer":"ScenarioSelectScene"'
}
wait_until "the episode list" click_start

quit_kaiki
echo "window test: title, episode list, quit: ok"
