#!/usr/bin/env bash
# The installed tree: scripts/install.sh puts the built program under a
# staging folder with blanks in its name (DESTDIR) and under an existing
# prefix; the installed program starts from there, speaks its title and
# asks the first question; with its data damaged it refuses to start. A
# missing, relative or read-only prefix is refused with a clear line.
# Exits 77 (skipped) when tmux is missing.
set -uo pipefail
build=$(realpath "${1:?usage: installed_tree.sh BUILD_DIR SOURCE_DIR}")
source_dir=$(realpath "${2:?usage: installed_tree.sh BUILD_DIR SOURCE_DIR}")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
here=$(dirname "$0")
source "$here/../support/tmux_screen.sh"
source "$here/program_tree.sh"
install_sh="$source_dir/scripts/install.sh"

work=$(mktemp -d)
trap 'stop_tmux_session; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

# install.sh BUILD PREFIX DESTDIR must fail with status 1 and EXPECTED.
install_refused() {
  local expected=$1 err
  shift
  if err=$(bash "$install_sh" "$build" "$@" 2>&1 >/dev/null); then
    echo "install.sh $* succeeded"; return 1
  fi
  grep -qF -- "$expected" <<<"$err" || { echo "expected \"$expected\", got: $err"; return 1; }
}
install_refused "the prefix /nonexistent/ro does not exist" /nonexistent/ro || exit 1
install_refused "PREFIX must be an absolute path" usr/local || exit 1
install_refused "DESTDIR must be an absolute path" /usr "rel ative" || exit 1
# A read-only prefix (a folder bound read-only would need root; a folder
# without write permission is read-only for anyone but root).
if [[ $(id -u) -ne 0 ]]; then
  mkdir "$work/ro"; chmod a-w "$work/ro"
  install_refused "is not writable" "$work/ro" || exit 1
fi

staging="$work/staging with blanks"
bash "$install_sh" "$build" /usr "$staging" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
for file in usr/games/valdorim usr/lib/games/valdorim/zb_window.so usr/lib/games/valdorim/libzembra-mbrola.so \
            usr/share/games/valdorim/valdorim-data.list usr/share/man/man6/valdorim.6.gz \
            usr/share/applications/valdorim.desktop usr/share/doc/valdorim/copyright; do
  [[ -f "$staging/$file" ]] || { echo "not installed: $file"; exit 1; }
done
# The staged tree is a prefix in its own right.
first_question "$staging/usr/games/valdorim" || exit 1

prefix="$work/prefix"
mkdir "$prefix"
bash "$install_sh" "$build" "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
first_question "$prefix/games/valdorim" || exit 1
damage_cases "$prefix/share/games/valdorim" "$prefix/games/valdorim" || exit 1
echo "PASSED"
