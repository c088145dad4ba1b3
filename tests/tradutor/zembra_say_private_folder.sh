#!/bin/bash
# zembra-say -d writes its private configuration into a folder of its own:
# symbolic links planted under every name a process id would give are left
# alone, and nothing stays behind in the temporary folder.
set -u
say=$1 rules=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp" "$work/target"
# One process plants every link, so the next process ids stay free.
perl -e 'my $w = shift; symlink("$w/target", "$w/tmp/zembra-say-$_") for $$ + 1 .. $$ + 300;' "$work"
out=$(TMPDIR="$work/tmp" "$say" -d "$rules" -x "casa" 2>&1) || { echo "zembra-say failed: $out"; exit 1; }
[ -n "$out" ] || { echo "no phoneme text"; exit 1; }
if [ -n "$(ls -A "$work/target")" ]; then echo "wrote through a planted link:"; ls -l "$work/target"; exit 1; fi
left=$(find "$work/tmp" -mindepth 1 ! -type l)
[ -z "$left" ] || { echo "left behind: $left"; exit 1; }
echo ok
