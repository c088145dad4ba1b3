#!/usr/bin/env bash
# Braille keyboard mode in the real program on a real X server: with
# [BRAILLE] MODO=1 configured, F and D pressed together and released give
# the letter b, which the game reads as the answer to its first question
# (heard in the speech log). Exit 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/../xvfb_session.sh"
begin_xvfb_session 97

# The shipped configuration with the braille mode in front of it (the first
# key found counts).
{ printf '[BRAILLE]\r\nMODO=1\r\n'; cat "$(dirname "$program")/../data/ZEMBRA.INI"; } >"$work/sys/ZEMBRA.INI"
start_game_window "$program" ZEMBRA_SPEECHLOG="$work/said.log"
# The question is asked once the title has been spoken.
for _ in $(seq 200); do grep -q "instru" "$work/said.log" 2>/dev/null && break; sleep 0.05; done
sleep 0.3

xdotool keydown f keydown d
sleep 0.1
xdotool keyup f keyup d

heard=0
for _ in $(seq 100); do
  grep -qxF "char 98 b" "$work/said.log" 2>/dev/null && { heard=1; break; }
  sleep 0.05
done
if ((heard == 0)); then
  echo "the game did not receive b from the chord"
  echo "--- speech log"; cat "$work/said.log" 2>/dev/null || true
  echo "--- program output"; cat "$work/game.log"
  exit 1
fi
echo "braille x11 end-to-end: ok"
