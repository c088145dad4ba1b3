#!/usr/bin/env bash
# Installs the Debian packages the project needs, by purpose:
#   setup.sh run    what building and running the game needs
#   setup.sh test   that, and what the tests, benchmarks and fuzz targets add
#   setup.sh deb    that of "run", and what building the Debian package adds
# Does nothing when every package of the list is already present. Every
# package is named here: nothing may depend on what happens to be installed.
set -euo pipefail

# Building the program, its window module, the speech helper, the
# MBROLA-compatible libraries and the generated voice data; and what the
# program uses when it runs (fonts, sound, espeak-ng and Speech Dispatcher).
RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libxcb1-dev libfontconfig-dev fonts-dejavu-core libasound2-dev
  libespeak-ng-dev espeak-ng-data wbrazilian libsoxr-dev
  speech-dispatcher speech-dispatcher-espeak-ng libspeechd-dev
  xdg-utils
  libbrlapi-dev
)

# The tests: GoogleTest and GoogleMock, clang and its fuzzer runtime for the
# fuzz targets, a real X server and key presses for the end-to-end tests,
# tmux for the terminal's, sox for the sound checks, python3 for the layering
# and source encoding checks, and the checkers of the installed package's
# desktop entry, metadata and manual page.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev
  clang libclang-rt-dev
  xvfb xauth xdotool x11-xserver-utils x11-xkb-utils imagemagick tmux libxtst-dev
  sox python3
  desktop-file-utils appstream lintian man-db
  brltty
)

# Building the .deb: dpkg-shlibdeps (dpkg-dev) and file, which CPack's
# Debian generator uses to find the binaries' library dependencies.
DEB_PACKAGES=(
  dpkg-dev file fakeroot
)

case "${1:-test}" in
  run)  PACKAGES=("${RUN_PACKAGES[@]}") ;;
  test) PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${DEB_PACKAGES[@]}") ;;
  deb)  PACKAGES=("${RUN_PACKAGES[@]}" "${DEB_PACKAGES[@]}") ;;
  *) echo "usage: $0 [run|test|deb]" >&2; exit 2 ;;
esac

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}), or install sudo." >&2
    exit 1
  fi
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
