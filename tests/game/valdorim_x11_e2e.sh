#!/usr/bin/env bash
# The real program in a real X window: start Xvfb, run valdorim in a fresh
# working folder, type a short game with xdotool (the people get 19 almudes
# and starve), and check that the program ends and leaves its yearly log.
# Exit 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/../support/xvfb_session.sh"
begin_xvfb_session
# The speech log shows when the game has come to its end.
start_game_window "$program" ZEMBRA_SPEECHLOG="$work/said.log"

# Every answer is typed at once: the keys wait in the program's key queue,
# each one silences what is being said, and each question reads its answer
# from the queue when it opens.
answer() {
  xdotool type --delay 40 "$1"
  xdotool key Return
}
xdotool type "n"
answer 0     # buy
answer 0     # sell
answer 2000  # food
answer 1000  # sow
answer 0
answer 0
answer 19    # nobody is fed
answer 0
# ZB_E2E_SHOT=file.png keeps a screenshot of the ending for a person to see:
# the last Return waits until the ending is on the screen.
if [[ -n ${ZB_E2E_SHOT:-} ]]; then
  wait_until 60 grep -qx "speak Fim do Jogo" "$work/said.log" 2>/dev/null || true
  import -window root "$ZB_E2E_SHOT" 2>/dev/null || true
fi
xdotool key Return  # "Fim do Jogo"

wait_for_exit 60
status=$game_status

fail=0
[[ $status == 0 ]] || { echo "valdorim ended with $status"; fail=1; }
log="$work/play/tarsimel.log"
if [[ -f $log ]]; then
  records=$(grep -c '^Idade:' "$log")
  [[ $records == 3 ]] || { echo "log has $records records, not 3"; fail=1; }
  head -c 27 "$log" | od -c | grep -q '2   1  \\r  \\n' || { echo "first record is not the start of a game"; fail=1; }
  grep -q $'^Alimento fornecido:    19\r$' "$log" || { echo "food answer 19 not logged"; fail=1; }
  grep -q $'^Popula\xe7\xe3o:             0\r$' "$log" || { echo "the town did not starve"; fail=1; }
else
  echo "no tarsimel.log in the working folder"; fail=1
fi
if ((fail)); then
  echo "--- program output"; cat "$work/game.log"
  [[ -f $log ]] && { echo "--- log"; cat -A "$log"; }
  exit 1
fi
echo "valdorim x11 end-to-end: ok"
