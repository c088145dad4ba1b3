#!/usr/bin/env bash
# The speech history in a real terminal: valdorim runs in a tmux session
# with a speech log; at the first question Alt+Up twice and Alt+Down say the
# texts again (tmux sends xterm's CSI 1;3A and CSI 1;3B), Alt+Insert copies
# one, and the question still takes its answer. Exits 77 (skipped) when
# tmux is missing or the game never shows its title.
set -uo pipefail

source "$(dirname "$0")/../support/tmux_screen.sh"
begin_tmux_test "${1:?usage: history_in_tmux.sh path/to/valdorim}"

# wait_for_log TEXT: waits up to 30 s for a line starting with TEXT in the
# speech log.
wait_for_log() {
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    awk -v t="$1" 'index($0, t) == 1 { found = 1 } END { exit !found }' "$log" 2>/dev/null &&
      return 0
    sleep 0.1
  done
  return 1
}

mkdir -p "$work/sys"
start_tmux_session "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ZEMBRA_SYSDIR='$work/sys' \
   ZEMBRA_SPEECHLOG='$log' SDL_AUDIODRIVER=dummy '$valdorim'"
# The game's OSC 52 copy becomes a tmux paste buffer.
tmuxc set-option -g set-clipboard on

if ! wait_for_screen "VALDORIM"; then
  echo "SKIPPED: valdorim did not show its title in the terminal"
  screen
  exit 77
fi
wait_for_screen "Você precisa de instruções?" || fail "no first question"
wait_for_log "speak Você precisa de instruções?" || fail "the question was not spoken"
question=$(grep '^speak Você precisa' "$log" | tail -n 1)
before=$(grep -c '^speak ' "$log")
previous=$(grep '^speak ' "$log" | tail -n 2 | head -n 1)

press M-Up
wait_for_log "history 1" || fail "Alt+Up said nothing again"
press M-Up
wait_for_log "history 2" || fail "a second Alt+Up did not step back"
press M-Down
# "history 1" is there already: the third repeat is the third history line.
deadline=$((SECONDS + 30))
until (($(grep -c '^history ' "$log") >= 3)) || ((SECONDS >= deadline)); do sleep 0.1; done
(($(grep -c '^history ' "$log") >= 3)) || fail "Alt+Down said nothing"
press M-IC  # Alt+Insert: the text at the position, the question
deadline=$((SECONDS + 30))
until [[ $(tmuxc show-buffer 2>/dev/null) == "Você precisa de instruções? " ]] || ((SECONDS >= deadline)); do
  sleep 0.1
done
[[ $(tmuxc show-buffer 2>/dev/null) == "Você precisa de instruções? " ]] ||
  fail "Alt+Insert copied '$(tmuxc show-buffer 2>/dev/null)'"

sed -n '/^history /{n;p}' "$log" >"$work/repeats"
expected=$(printf '%s\n' "$question" "$previous" "$question")
[[ $(cat "$work/repeats") == "$expected" ]] || fail "wrong texts said again: $(cat "$work/repeats")"
(($(grep -c '^speak ' "$log") == before + 3)) || fail "the repeats were not three speak lines"

# The question saw none of the history keys: its answer goes on as before.
type_text n
wait_for_screen "A população é de 100." || fail "no report after the answer"
press M-F4
wait_for_screen "$tmux_end_marker" || fail "Alt+F4 did not end the game"
echo "PASSED"
