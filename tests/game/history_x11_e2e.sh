#!/usr/bin/env bash
# The speech history's keys in the real program's X window: at the first
# question Alt+Up says the question again and Alt+Down beeps (nothing is
# newer), read back from the speech log; the question then takes its answer.
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/../support/xvfb_session.sh"
begin_xvfb_session
log="$work/said.log"
start_game_window "$program" ZEMBRA_SPEECHLOG="$log"

logged() { grep -q -- "$1" "$log" 2>/dev/null; }
fail() {
  echo "FAILED: $1"
  echo "--- speech log"; cat "$log"
  echo "--- program output"; cat "$work/game.log"
  exit 1
}
wait_until 60 logged "^speak Você precisa de instruções?" || fail "the question was not spoken"
xdotool key alt+Up
wait_until 30 logged "^history 1$" || fail "Alt+Up said nothing again"
repeat=$(sed -n '/^history 1$/{n;p;q}' "$log")
[[ $repeat == "speak Você precisa de instruções?"* ]] || fail "Alt+Up said '$repeat'"
beeps=$(grep -c '^beep' "$log" || true)
xdotool key alt+Down
wait_until 30 bash -c "(( \$(grep -c '^beep' '$log') > $beeps ))" || fail "Alt+Down at the newest did not beep"
xdotool type n
wait_until 60 logged "^speak A população é de 100." || fail "the question did not take its answer"
echo "history x11 end-to-end: ok"
