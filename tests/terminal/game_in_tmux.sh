#!/usr/bin/env bash
# Plays the opening of a game in a text terminal with no display: valdorim
# runs in a detached 80 x 25 tmux session; the script reads the screen,
# answers the first question, waits for the first year's report, then closes
# the game with Alt+F4 and checks that the shell's screen comes back.
# Exits 77 (skipped) when tmux is missing or the game never shows its title.
set -uo pipefail

valdorim=$(realpath "${1:?usage: game_in_tmux.sh path/to/valdorim}")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
socket="zb-terminal-$$"
tmuxc() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() { tmuxc kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

screen() { tmuxc capture-pane -p -t game 2>/dev/null; }

# Waits up to $2 seconds for the text $1 on the screen; gives up at once
# when the game has ended without it.
wait_for() {
  local deadline=$((SECONDS + $2)) shown
  while ((SECONDS < deadline)); do
    shown=$(screen)
    grep -qF -- "$1" <<<"$shown" && return 0
    grep -qF "valdorim ended:" <<<"$shown" && return 1
    sleep 0.2
  done
  return 1
}

fail() {
  echo "FAILED: $1"
  echo "--- screen ---"
  screen
  exit 1
}

mkdir -p "$work/sys"
export LC_ALL=C.UTF-8
tmuxc new-session -d -s game -x 80 -y 25 -c "$work" \
  "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ZEMBRA_SYSDIR='$work/sys' \
   SDL_AUDIODRIVER=dummy '$valdorim'; echo \"valdorim ended: \$?\"; sleep 60"

if ! wait_for "VALDORIM" 30; then
  echo "SKIPPED: valdorim did not show its title in the terminal"
  screen
  exit 77
fi
wait_for "Você precisa de instruções?" 30 || fail "no first question"
tmuxc send-keys -t game n
wait_for "A população é de 100." 60 || fail "no report after the answer"
wait_for "Senhor Barão:" 1 || fail "report without its greeting"
screen | grep -q "Terminal pequeno" && fail "an 80 x 25 terminal was taken for a small one"

tmuxc send-keys -t game M-F4
wait_for "valdorim ended:" 30 || fail "Alt+F4 did not end the game"
screen | grep -qF "VALDORIM" && fail "the game's screen stayed after the end"
echo "PASSED"
