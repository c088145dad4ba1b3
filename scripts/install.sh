#!/usr/bin/env bash
# Installs the built tree: install.sh BUILD PREFIX [DESTDIR]
# The program's parts go under DESTDIR/PREFIX in Debian's layout for games
# (see packaging/Install.cmake), stripped. PREFIX must be absolute; without
# DESTDIR it must be an existing folder this user can write to (a prefix is
# never made up: a mistyped one would otherwise become a new folder tree).
# With DESTDIR (a staging folder, blanks allowed) the folders are made.
set -euo pipefail
build=${1:?usage: install.sh BUILD PREFIX [DESTDIR]}
prefix=${2:?usage: install.sh BUILD PREFIX [DESTDIR]}
destdir=${3:-}

fail() { echo "make install: $1" >&2; exit 1; }

[[ $prefix == /* ]] || fail "PREFIX must be an absolute path, not \"$prefix\""
if [[ -z $destdir ]]; then
  [[ -d $prefix ]] || fail "the prefix $prefix does not exist (make it first, or give DESTDIR for a staging folder)"
  if [[ ! -w $prefix ]]; then
    [[ $(id -u) -eq 0 ]] && fail "the prefix $prefix is read-only"
    fail "the prefix $prefix is not writable by $(id -un) (install as root, e.g. with sudo)"
  fi
else
  [[ $destdir == /* ]] || fail "DESTDIR must be an absolute path, not \"$destdir\""
  mkdir -p -- "$destdir" 2>/dev/null || fail "the staging folder \"$destdir\" cannot be made"
  [[ -w $destdir ]] || fail "the staging folder \"$destdir\" is not writable by $(id -un)"
fi
# cmake --install reports a failed copy; its status is ours.
if ! DESTDIR="$destdir" cmake --install "$build" --strip --prefix "$prefix"; then
  fail "copying into ${destdir}${prefix} failed (see the lines above)"
fi
echo "Installed into ${destdir}${prefix}: run ${destdir}${prefix}/games/valdorim"
