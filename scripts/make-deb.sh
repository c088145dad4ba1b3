#!/usr/bin/env bash
# Makes the Debian package from a built tree: make-deb.sh BUILD
# Leaves exactly one valdorim_<version>_<arch>.deb in BUILD.
set -euo pipefail
build=${1:?usage: make-deb.sh BUILD}
rm -f "$build"/valdorim_*.deb
(cd "$build" && cpack -G DEB) || { echo "make deb: cpack failed (see the lines above)" >&2; exit 1; }
debs=("$build"/valdorim_*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f ${debs[0]} ]]; then
  echo "make deb: expected one valdorim_*.deb in $build, found: ${debs[*]}" >&2
  exit 1
fi
echo "Package: ${debs[0]} ($(du -h "${debs[0]}" | cut -f1))"
