#!/usr/bin/env bash
# The package's desktop entry, AppStream metadata and manual pages pass their
# checkers. Exits 77 (skipped) when a checker is missing.
set -uo pipefail
packaging=$(realpath "${1:?usage: packaging_files.sh PACKAGING_DIR}")
for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
desktop-file-validate "$packaging/valdorim.desktop" || exit 1
grep -qx "Categories=Game;StrategyGame;" "$packaging/valdorim.desktop" || { echo "wrong categories"; exit 1; }
appstreamcli validate --no-net "$packaging"/*.metainfo.xml || exit 1
for manual in "$packaging"/*.[16]; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null)
  [[ -z $warnings ]] || { echo "$manual: $warnings"; exit 1; }
done
echo "PASSED"
