#!/usr/bin/env bash
# End-to-end check of the console on a real X server: start Xvfb, run the
# demo, type into it with xdotool, and check the screen buffer it dumps and
# the colours of a screenshot. Exit 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
demo=$1
source "$(dirname "$0")/../xvfb_session.sh"
begin_xvfb_session 93
export SDL_VIDEODRIVER=x11

printf '[VIDEO]\nLARGURALETRA=10\nALTURALETRA=20\n' >"$work/sys/ZEMBRA.INI"
ZEMBRA_SYSDIR="$work/sys" SDL_AUDIODRIVER=dummy "$demo" "$work/screen.txt" >"$work/demo.log" 2>&1 &
game_pid=$!
focus_window console_demo
sleep 0.3
xdotool type --delay 30 "abc"
# Letters outside the keymap are typed by remapping a spare key, and X can
# drop such a key when the mapping changes back before the client reads it.
# So each one is typed until the demo's screen dump shows it (at most 5 times).
typed="abc"
for letter in ç ã; do
  typed+=$letter
  for _ in 1 2 3 4 5; do
    xdotool type --delay 100 "$letter"
    for _ in $(seq 30); do grep -qxF "$typed" "$work/screen.txt" 2>/dev/null && break 2; sleep 0.05; done
  done
done
xdotool key --delay 30 F1 Return
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$window_id")"  # X Y WIDTH HEIGHT
import -window root "$work/shot.png"
# Row 3 is blue from end to end; sample it near the right edge.
sample=$(convert "$work/shot.png" -format "%[pixel:p{$((X + WIDTH * 9 / 10)),$((Y + HEIGHT / 10))}]" info:)
# Row 1 is written in yellow: some pixels must be pure yellow.
yellow=$(convert "$work/shot.png" -fill black +opaque "rgb(255,255,0)" -format "%[fx:mean>0]" info:)

xdotool key Escape
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
wait "$game_pid" || { echo "demo failed"; cat "$work/demo.log"; exit 1; }
game_pid=

fail=0
grep -qxF "abcçã<0,59>" "$work/screen.txt" || { echo "typed text missing"; fail=1; }
grep -qxF "Linha amarela: olá, população" "$work/screen.txt" || { echo "first line missing"; fail=1; }
case $sample in
  "srgb(0,0,255)" | "rgb(0,0,255)" | blue) ;;
  *) echo "row 3 colour is $sample, not blue"; fail=1 ;;
esac
[[ $yellow == 1 ]] || { echo "no yellow text in the screenshot"; fail=1; }
if ((fail)); then
  echo "--- screen"; cat "$work/screen.txt"
  exit 1
fi
echo "console e2e: ok"
