#!/usr/bin/env bash
# Run by .ci/run as root inside the fresh Debian, in the clone: the README's
# `make test`, then the Debian package built, checked by lintian, installed,
# and the installed game started by a normal user with the source tree gone.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/steps.sh

step "make test" make test
step "make deb" make deb
deb=$(ls build/valdorim_*.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
step "lintian" lintian --fail-on error --no-tag-display-limit "$deb"
step "package install" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
echo "package: installed tree $(dpkg-query -W -f='${Installed-Size}' valdorim) KiB"

# The source tree goes away, so nothing of the build can be what runs.
useradd --create-home --shell /bin/bash player
install -m 0755 .ci/installed-game.sh /home/player/installed-game.sh
src=$(pwd)
cd /
mv "$src" "$src.moved"
step "installed game" runuser -u player -- env -i PATH="/usr/local/bin:/usr/bin:/bin:/usr/games" \
  HOME=/home/player USER=player bash /home/player/installed-game.sh
mv "$src.moved" "$src"
