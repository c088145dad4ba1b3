#!/usr/bin/env bash
# Run by a normal user in the fresh system, after the package is installed and
# the source tree moved away: starts the installed game from the user's home
# folder in a terminal (an 80 x 25 tmux session) as a player would, and checks
# that the title is spoken and the first question shows.
set -uo pipefail
cd "$HOME"
export LC_ALL=C.UTF-8
said=$HOME/said.log
socket=$HOME/.ci-tmux
tmuxc() { tmux -u -S "$socket" -f /dev/null "$@"; }
screen() { tmuxc capture-pane -p -t game 2>/dev/null; }
trap 'tmuxc kill-server 2>/dev/null' EXIT

fail() {
  echo "package: FAILED: $1"
  echo "--- screen ---"; screen
  echo "--- speech log ---"; cat "$said" 2>/dev/null
  exit 1
}

command -v valdorim >/dev/null || fail "valdorim is not on a normal user's PATH"
tmuxc new-session -d -s game -x 80 -y 25 -c "$HOME" \
  "ZEMBRA_SPEECHLOG='$said' valdorim; echo \"program ended: \$?\"; sleep 600"

for ((tries = 0; tries < 600; tries++)); do
  screen | grep -qF "Você precisa de instruções?" && break
  screen | grep -qF "program ended:" && fail "the installed game ended before its first question"
  sleep 0.1
done
screen | grep -qF "Você precisa de instruções?" || fail "no first question within 60 s"
grep -qx "speak VALDORIM" "$said" || fail "the title was not spoken"
tmuxc send-keys -t game M-F4
for ((tries = 0; tries < 100; tries++)); do
  screen | grep -qF "program ended:" && break
  sleep 0.1
done
screen | grep -qF "program ended:" || fail "Alt+F4 did not end the installed game"
echo "package: the installed game started from $HOME, spoke its title and asked its first question"
