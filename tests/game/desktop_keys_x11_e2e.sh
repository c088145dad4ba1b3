#!/usr/bin/env bash
# The keys a Linux desktop lets through, pressed as a player presses them, in
# the real program on an X server with its standard keymap (Xvfb, Debian's
# default keyboard rules, which give Ctrl+Alt+F1..F12 to the server for
# switching to a text console). Ctrl+Shift+F9 enters the screen review,
# Ctrl+Page Up reads the title row, Ctrl+K says row and column, Esc leaves;
# Ctrl+Shift+F11 turns braille typing on with its tones, F+D gives b,
# Ctrl+Shift+F12 turns it off. Then what a player does by accident: chords
# in any order, a key held with autorepeat, Ctrl+Shift+F11 pressed many times
# quickly; and in mode 2 the release of a punctuation key ends the number
# sign. Everything is read in the speech log. Exit 77 (skipped) without Xvfb
# or xdotool.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/../support/xvfb_session.sh"
begin_xvfb_session

log="$work/said.log"
failed() {
  echo "FAILED: $1"
  echo "--- speech log"; cat "$log" 2>/dev/null || true
  echo "--- program output"; cat "$work/game.log"
  exit 1
}
# The keymap is the server's own: nothing here frees the Ctrl+Alt keys.
if command -v xmodmap >/dev/null; then
  keymap=$(xmodmap -pke) || failed "xmodmap could not read the keymap"
  grep -q XF86Switch_VT_9 <<<"$keymap" || failed "the server's keymap does not keep Ctrl+Alt+F9"
fi

start_game_window "$program" ZEMBRA_SPEECHLOG="$log"
# lines_after N PATTERN: lines of the log past its first N that match.
lines_after() { tail -n +"$(($1 + 1))" "$log" 2>/dev/null | grep -c -E -- "$2" || true; }
# expect_after N COUNT PATTERN WHAT: waits until COUNT such lines follow line N.
expect_after() {
  local from=$1 count=$2 pattern=$3
  wait_until 60 eval '(( $(lines_after '"$from"' "$pattern") >= count ))' || failed "$4"
}
mark() { wc -l <"$log"; }

wait_until 60 grep -q "^speak Você precisa de instruções?" "$log" 2>/dev/null || failed "no first question"
xdotool key n
wait_until 60 grep -q "^speak Quantos alqueires vossa mercê quer comprar?" "$log" || failed "no question"

# Screen review from the line editor.
from=$(mark)
xdotool key ctrl+shift+F9
expect_after "$from" 1 "^beep $" "Ctrl+Shift+F9 did not enter the review"
xdotool key ctrl+Prior
expect_after "$from" 1 "^speak VALDORIM" "Ctrl+Page Up did not read the title row"
xdotool key ctrl+k
expect_after "$from" 1 "^speak [0-9]+ [0-9]+$" "Ctrl+K did not say the row and column"
xdotool key Escape
expect_after "$from" 3 "^beep $" "Esc did not leave the review"
# The editing goes on: the answer reaches the game, which asks the next question.
xdotool type 0
xdotool key Return
expect_after "$from" 1 "^speak Quantos alqueires vossa mercê quer vender?" \
  "the answer typed after the review did not reach the game"

# Braille typing on, a chord, off.
from=$(mark)
xdotool key ctrl+shift+F11
expect_after "$from" 1 "^braille 1$" "Ctrl+Shift+F11 did not turn braille typing on"
expect_after "$from" 1 "^tone 1600$" "braille mode 1 without its tones"
[[ $(lines_after "$from" "^tone (800|1600)$") == 2 ]] || failed "braille mode 1 without its two tones"
xdotool keydown f keydown d keyup f keyup d
expect_after "$from" 1 "^char 98 b$" "F+D did not give b"
xdotool key ctrl+shift+F12
expect_after "$from" 1 "^tone 100$" "Ctrl+Shift+F12 did not turn braille typing off"
expect_after "$from" 1 "^braille 0$" "Ctrl+Shift+F12 did not turn braille typing off"

# Ctrl+Shift+F11 five times at once, each press arriving while the tones of
# the one before sound: on, signs, on, signs, on (mode 1), each with its two
# tones; then chords in both orders, and F held down with autorepeat
# (presses without releases) while D joins it.
from=$(mark)
for _ in 1 2 3 4 5; do xdotool key --delay 0 ctrl+shift+F11; done
expect_after "$from" 10 "^tone (800|1600|400)$" "quick Ctrl+Shift+F11 presses lost their tones"
modes=$(tail -n +"$((from + 1))" "$log" | grep "^braille" | tr '\n' ' ')
[[ $modes == "braille 1 braille 2 braille 1 braille 2 braille 1 " ]] ||
  failed "five quick Ctrl+Shift+F11 gave the modes: $modes"
xdotool keydown d keydown f keyup d keyup f
xdotool keydown f keydown d keyup d keyup f
xdotool keydown f keydown f keydown f keydown d keyup d keyup f
expect_after "$from" 3 "^char 98 b$" "a chord typed in another order or held lost its b"
[[ $(lines_after "$from" "^char ") == 3 ]] || failed "held keys typed more than their chord"

# Mode 2: the number sign, then a comma typed and released, then dot 1: the
# release ended the numbers, so dot 1 is the letter a, not the digit 1.
from=$(mark)
xdotool key ctrl+shift+F11
expect_after "$from" 1 "^braille 2$" "no mode 2"
expect_after "$from" 1 "^tone 400$" "no mode 2 tones"
xdotool keydown s keydown j keydown k keydown l keyup s keyup j keyup k keyup l
xdotool key comma
xdotool keydown f keyup f
expect_after "$from" 1 "^char 97 a$" "the release of a punctuation key did not end the number sign"
xdotool key ctrl+shift+F12
expect_after "$from" 1 "^braille 0$" "Ctrl+Shift+F12 did not turn mode 2 off"
echo "desktop keys x11 end-to-end: ok"
