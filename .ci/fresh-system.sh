# Sourced by .ci/run: making, entering and removing a fresh Debian 12 in a
# folder of the run.

suite=bookworm
# The system's own mounts, bound in; unmounted in the reverse order.
system_mounts=(proc sys dev dev/pts dev/shm)
# What the README tells a new user to install before its two commands.
first_packages=(git make)
# The path a new root shell has on Debian; /usr/games is where the package
# puts the game.
fresh_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games

fail() { echo "ci: $*" >&2; exit 1; }

require_root() {
  [[ $(id -u) -eq 0 ]] && return
  command -v sudo >/dev/null || fail "making a fresh system needs root (or sudo)"
  exec sudo --preserve-env=CI_KEEP_ROOT bash "$repo/.ci/run" "$@"
}

# debootstrap is the host's only tool for this run; it builds nothing.
ensure_host_tools() {
  command -v debootstrap >/dev/null && return
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null ||
    fail "debootstrap is missing and could not be installed"
}

# debian_mirror: the first Debian archive the host's apt sources name.
debian_mirror() {
  local url
  url=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^https?:/) { print $i; exit } }')
  if [[ -z $url ]]; then
    url=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
          awk 'tolower($1) == "uris:" && $2 !~ /security/ { print $2; exit }')
  fi
  [[ -n $url ]] || fail "the host's apt sources name no Debian mirror"
  echo "${url%/}"
}

make_fresh_system() {
  local root=$1 mirror=$2
  wget -q -T 20 -t 2 -O /dev/null "$mirror/dists/$suite/Release" ||
    fail "the Debian mirror $mirror cannot be reached: no fresh system, no run"
  debootstrap --variant=minbase "$suite" "$root" "$mirror" > "$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log" >&2; fail "debootstrap from $mirror failed"; }
  rm -f "$root.debootstrap.log"
  copy_apt_sources "$root"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# The host's sources (and any keyring they name that the fresh system lacks),
# so the fresh system's apt reaches the same archives, updates and security.
copy_apt_sources() {
  local root=$1 file key
  rm -f "$root/etc/apt/sources.list"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    cp "$file" "$root$file"
    for key in $(grep -ohE '(Signed-By:|signed-by=)[^] ]+' "$file" | sed -E 's/^(Signed-By:|signed-by=)//'); do
      [[ -f $key && ! -e $root$key ]] && install -D -m 0644 "$key" "$root$key"
    done
  done
  return 0
}

enter_mounts() {
  local root=$1 m
  for m in "${system_mounts[@]}"; do
    mkdir -p "$root/$m"
    mount --bind "/$m" "$root/$m"
  done
}

# run_in_fresh_system ROOT COMMAND...: COMMAND as root in the fresh system,
# with the environment a new login there has and no locale at all.
run_in_fresh_system() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i PATH="$fresh_path" HOME=/root TERM=dumb CI=true "$@"
}

install_first_packages() {
  local root=$1
  run_in_fresh_system "$root" sh -c \
    "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ${first_packages[*]} >/dev/null" ||
    fail "apt could not install ${first_packages[*]} in the fresh system"
}

# A clone of this commit, as a new user's `git clone` would give.
copy_clone() {
  local repo=$1 root=$2
  git clone -q --no-hardlinks "$repo" "$root/root/valdorim"
  git -C "$root/root/valdorim" checkout -q "$(git -C "$repo" rev-parse HEAD)"
}

# Ends what still runs in the fresh system (an X server, a daemon a test
# left), unmounts it and removes it. Runs on every exit, also after a failure
# or a signal; removing never crosses into a mount that is still there.
leave_fresh_system() {
  local root=$1 pid m
  set +e
  [[ -d $root ]] || return 0
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [[ $(readlink "/proc/$pid/root" 2>/dev/null) == "$root"* ]] && kill -KILL "$pid" 2>/dev/null || true
  done
  sleep 0.5
  for ((m = ${#system_mounts[@]} - 1; m >= 0; m--)); do
    mountpoint -q "$root/${system_mounts[m]}" || continue
    umount "$root/${system_mounts[m]}" 2>/dev/null || umount -l "$root/${system_mounts[m]}"
  done
  if grep -q " $root/" /proc/mounts; then
    echo "ci: mounts remain under $root; it is left in place" >&2
    return 0
  fi
  if [[ -n ${CI_KEEP_ROOT:-} ]]; then
    echo "ci: the fresh system is kept in $root"
  else
    rm -rf --one-file-system "$root"
  fi
  return 0
}
