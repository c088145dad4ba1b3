#!/usr/bin/env bash
# Run by .ci/run as root in a second fresh Debian, in the clone: the README's
# `make run`, with nothing but what it installs itself. The game is started
# in the terminal with no input, so it speaks its title and ends at the end
# of its input (status 255, so make reports a failure of the game, which is
# expected); its speech log shows whether it came up.
set -uo pipefail
cd "$(dirname "$0")/.."

said=/root/said.log
began=$SECONDS
timeout 1200 env ZEMBRA_SPEECHLOG="$said" make run ARGS=--terminal </dev/null
echo "step make run: $((SECONDS - began)) s"
if grep -qx "speak VALDORIM" "$said" 2>/dev/null; then
  echo "make run: built with the game's own packages only, started, spoke its title"
else
  echo "make run: FAILED: the game did not speak its title"
  exit 1
fi
