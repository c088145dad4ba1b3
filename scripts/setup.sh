#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run and test.
# Does nothing when every package is already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libasound2-dev
  libgtest-dev
  libespeak-ng-dev espeak-ng-data wbrazilian libsoxr-dev
  speech-dispatcher speech-dispatcher-espeak-ng libspeechd-dev
  clang libclang-rt-dev
  xvfb xdotool x11-xserver-utils imagemagick tmux libxtst-dev
  sox
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

# libclang-rt-dev is a virtual name on some releases; accept the versioned one.
if [[ " ${missing[*]} " == *" libclang-rt-dev "* ]] && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  missing=("${missing[@]/libclang-rt-dev}")
fi
read -r -a missing <<< "${missing[*]}"

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
