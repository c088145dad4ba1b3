#!/usr/bin/env bash
# End-to-end check of the console on a real X server: start Xvfb, run the
# demo, type into it with xdotool, and check the screen buffer it dumps and
# the colours of a screenshot. Exit 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
demo=$1
source "$(dirname "$0")/../support/xvfb_session.sh"
begin_xvfb_session
export SDL_VIDEODRIVER=x11

printf '[VIDEO]\nLARGURALETRA=10\nALTURALETRA=20\n' >"$work/sys/ZEMBRA.INI"
# Letters outside the server's keymap are typed by binding a spare key for a
# moment, and X drops such a key when the binding is undone before the client
# has read it; so c cedilla and a tilde take the places of two ordinary keys
# the test does not type (c cedilla where a Brazilian keyboard has it).
xmodmap -e "keysym semicolon = ccedilla Ccedilla" -e "keysym apostrophe = atilde Atilde"

ZEMBRA_SYSDIR="$work/sys" SDL_AUDIODRIVER=dummy "$demo" "$work/screen.txt" >"$work/demo.log" 2>&1 &
game_pid=$!
focus_window console_demo

# The demo writes its screen to screen.txt before it reads each key.
screen_shows() { grep -qxF "$1" "$work/screen.txt" 2>/dev/null; }
typed_shows() { screen_shows "$typed"; }
xdotool type --delay 30 "abc"
typed="abc"
# Even so, a loaded machine has been seen to lose one of these two keys now
# and then; a letter that has not come within 10 s is typed again (a key
# that was only slow would take far less).
for letter in ç ã; do
  typed+=$letter
  for attempt in 1 2 3 4 5; do
    ((attempt == 1)) || echo "typing $letter again"
    xdotool type "$letter"
    wait_until 10 typed_shows && break
  done
done
xdotool key --delay 30 F1 Return
wait_until 60 screen_shows "abcçã<0,59>" || { echo "typed text missing"; cat "$work/screen.txt"; exit 1; }

# What the window shows follows the screen; it is read until it has the
# colours (or a minute has passed).
eval "$(xdotool getwindowgeometry --shell "$window_id")"  # X Y WIDTH HEIGHT
sample= yellow=
window_has_colours() {
  import -window root "$work/shot.png"
  # Row 3 is blue from end to end; sample it near the right edge.
  sample=$(convert "$work/shot.png" -format "%[pixel:p{$((X + WIDTH * 9 / 10)),$((Y + HEIGHT / 10))}]" info:)
  # Row 1 is written in yellow: some pixels must be pure yellow.
  yellow=$(convert "$work/shot.png" -fill black +opaque "rgb(255,255,0)" -format "%[fx:mean>0]" info:)
  is_blue "$sample" && [[ $yellow == 1 ]]
}
is_blue() { [[ $1 == "srgb(0,0,255)" || $1 == "rgb(0,0,255)" || $1 == blue ]]; }
wait_until 60 window_has_colours || true

xdotool key Escape
wait_for_exit 60
[[ $game_status == 0 ]] || { echo "demo failed ($game_status)"; cat "$work/demo.log"; exit 1; }

fail=0
grep -qxF "abcçã<0,59>" "$work/screen.txt" || { echo "typed text missing"; fail=1; }
grep -qxF "Linha amarela: olá, população" "$work/screen.txt" || { echo "first line missing"; fail=1; }
is_blue "$sample" || { echo "row 3 colour is $sample, not blue"; fail=1; }
[[ $yellow == 1 ]] || { echo "no yellow text in the screenshot"; fail=1; }
if ((fail)); then
  echo "--- screen"; cat "$work/screen.txt"
  exit 1
fi
echo "console e2e: ok"
