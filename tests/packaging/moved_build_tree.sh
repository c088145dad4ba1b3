#!/usr/bin/env bash
# The build tree's program, moved as a whole (the parts the program uses,
# copied to another folder with their relative places): it still starts,
# speaks its title and asks the first question; with its data damaged or
# its window module or marker gone it refuses to start, naming what is wrong.
# Exits 77 (skipped) when tmux is missing.
set -uo pipefail
build=$(realpath "${1:?usage: moved_build_tree.sh BUILD_DIR}")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
here=$(dirname "$0")
source "$here/../support/tmux_screen.sh"
source "$here/program_tree.sh"

work=$(mktemp -d)
trap 'stop_tmux_session; rm -rf "$work"' EXIT
moved="$work/moved tree"
mkdir -p "$moved"
# The marker names every part; the program itself is game/valdorim.
cp "$build/valdorim-build-tree" "$moved/"
(cd "$build" && cp --parents -t "$moved" game/valdorim) || exit 1
while IFS='=' read -r key path; do
  (cd "$build" && cp -r --parents -t "$moved" -- "$path") || { echo "cannot copy $path"; exit 1; }
done <"$build/valdorim-build-tree"

first_question "$moved/game/valdorim" || exit 1
damage_cases "$moved/data" "$moved/game/valdorim" || exit 1

window=$(grep "^window=" "$moved/valdorim-build-tree" | cut -d= -f2)
mv "$moved/$window" "$work/saved.window"
refuses "$moved/game/valdorim" "the window module $moved/$window is missing" || exit 1
mv "$work/saved.window" "$moved/$window"

rm "$moved/valdorim-build-tree"
refuses "$moved/game/valdorim" "is neither in a build tree" || exit 1
echo "PASSED"
