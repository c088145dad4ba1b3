#!/usr/bin/env bash
# Dead keys in the real program on an X server with a Brazilian keyboard
# (setxkbmap br): the acute accent with a vowel gives the accented letter,
# with a consonant the accent and then the consonant (b, and c, whose accented
# form code page 1252 lacks), with the space bar the accent itself; the
# tilde with a gives ã. Each character typed into the game's line editor is
# heard in the speech log. Exit 77 (skipped) without Xvfb, xdotool or
# setxkbmap.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/../support/xvfb_session.sh"
command -v setxkbmap >/dev/null || { echo "setxkbmap missing: skipped"; exit 77; }
begin_xvfb_session
setxkbmap br

log="$work/said.log"
failed() {
  echo "FAILED: $1"
  echo "--- speech log"; cat "$log" 2>/dev/null || true
  echo "--- program output"; cat "$work/game.log"
  exit 1
}
start_game_window "$program" ZEMBRA_SPEECHLOG="$log"
wait_until 60 grep -q "^speak Você precisa de instruções?" "$log" 2>/dev/null || failed "no first question"
xdotool key n
wait_until 60 grep -q "^speak Quantos alqueires vossa mercê quer comprar?" "$log" || failed "no question"

from=$(wc -l <"$log")
xdotool key dead_acute b dead_acute c dead_acute space dead_acute a dead_tilde a
expected=$'char 180 ´\nchar 98 b\nchar 180 ´\nchar 99 c\nchar 180 ´\nchar 225 á\nchar 227 ã'
heard() { tail -n +"$((from + 1))" "$log" | grep "^char "; }
all_heard() { [[ $(heard | wc -l) -ge 7 ]]; }
wait_until 60 all_heard || failed "the dead keys did not type all their characters"
[[ $(heard) == "$expected" ]] || failed "dead keys typed $(heard | tr '\n' ' ')"
echo "dead keys x11 end-to-end: ok"
