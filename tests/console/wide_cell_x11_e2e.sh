#!/usr/bin/env bash
# Cells wider or higher than the display can hold ([VIDEO] LARGURALETRA,
# ALTURALETRA) on a real X server of 1024 x 768: the window fits the display,
# the game plays on (it answers a key), and Alt+F4 ends it without an X
# error. Exit 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/../support/xvfb_session.sh"
begin_xvfb_session
shipped="$(dirname "$program")/../data/ZEMBRA.INI"

said_in_log() { grep -q -- "$1" "$work/said.log" 2>/dev/null; }
fail() {
  echo "FAILED ($cells): $1"
  echo "--- program output"; cat "$work/game.log"
  exit 1
}

for cells in "LARGURALETRA=50" "LARGURALETRA=200" "ALTURALETRA=400" \
             "LARGURALETRA=5000 ALTURALETRA=5000"; do
  # The first key found counts: these go in front of the shipped file.
  { printf '[VIDEO]\r\n'; printf '%s\r\n' $cells; cat "$shipped"; } >"$work/sys/ZEMBRA.INI"
  rm -f "$work/said.log"
  start_game_window "$program" ZEMBRA_SPEECHLOG="$work/said.log"
  wait_until 60 said_in_log "^speak Você precisa de instruções?" ||
    fail "the game did not ask its first question"
  xdotool type n
  wait_until 60 said_in_log "população" || fail "the game did not answer a key"
  eval "$(xdotool getwindowgeometry --shell "$window_id")"  # X Y WIDTH HEIGHT
  ((WIDTH <= 1024 && HEIGHT <= 768)) || fail "the window is $WIDTH x $HEIGHT"
  xdotool key alt+F4
  wait_for_exit 30
  [[ $game_status != running ]] || fail "Alt+F4 did not end the game"
  grep -q "X Error" "$work/game.log" && fail "an X error"
  echo "$cells: window $WIDTH x $HEIGHT, exit $game_status"
done
echo "wide cells x11 end-to-end: ok"
