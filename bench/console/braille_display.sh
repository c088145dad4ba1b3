#!/usr/bin/env bash
# Measures console change to braille display write through a real BRLTTY
# whose TTY driver draws an 80-cell display in a private tmux pane. Needs the
# packages brltty and tmux; installs nothing.
# Usage: bench/console/braille_display.sh [build]
set -euo pipefail
build=$(realpath "${1:-build}")
command -v tmux >/dev/null && command -v brltty >/dev/null || { echo "needs brltty and tmux"; exit 1; }
work=$(mktemp -d)
tmuxc() { tmux -S "$work/tmux.socket" -f /dev/null "$@"; }
number=$((40 + $$ % 50))
while [[ -e /var/lib/BrlAPI/$number ]]; do number=$((number + 1)); done
tmuxc new-session -d -s display -x 100 -y 3 "sleep 600"
brltty -n -b tt -B columns=80 -d "$(tmuxc display-message -p -t display '#{pane_tty}')" -x no \
  -A "auth=none,host=:$number" -e >"$work/brltty.log" 2>&1 &
pid=$!
for _ in $(seq 100); do [[ -S /var/lib/BrlAPI/$number ]] && break; sleep 0.1; done
trap 'kill $pid 2>/dev/null; tmuxc kill-server 2>/dev/null; rm -rf "$work"' EXIT
BRLAPI_HOST=":$number" "$build/bench/console/bench_braille"
