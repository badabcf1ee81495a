# Debian roots for building and testing on another Debian release than the machine's own, made with
# debootstrap from Debian's registry. Sourced after setup.sh, not run.
#
# A root lives in /var/cache/vellumine/roots/<release> and is kept between runs; it is made again
# from nothing when the set-up scripts change (they say which packages it needs). The source tree
# is mounted into it at /vellumine, and its builds go to /var/build inside it, so they never meet
# the machine's own build folders.

VELLUMINE_ROOTS=${VELLUMINE_ROOTS:-/var/cache/vellumine/roots}
VELLUMINE_MIRROR=${VELLUMINE_MIRROR:-http://deb.debian.org/debian}

# vellumine_debian_release_known RELEASE: whether RELEASE names a root this script makes.
vellumine_debian_release_known() {
  case "$1" in
    13 | 13-backports) return 0 ;;
    *) return 1 ;;
  esac
}

# The stamp says which set-up scripts a root was made with.
vellumine_root_stamp() {
  cat "$VELLUMINE_ROOT/scripts/setup.sh" "$VELLUMINE_ROOT/scripts/debian_root.sh" | sha256sum |
    cut -d' ' -f1
}

# vellumine_root_mounts ROOT: the mount points under ROOT, deepest first.
vellumine_root_mounts() {
  findmnt -rn -o TARGET | grep -F "$1/" | sort -r || true
}

vellumine_unmount_root() {
  local mount
  for mount in $(vellumine_root_mounts "$1"); do
    vellumine_as_root umount -l "$mount" || true
  done
}

# Backports hold a newer Qt WebEngine built on the release's own Qt: only the packages made from
# the engine's source are taken from there.
vellumine_root_backports() {
  local root=$1
  echo "deb $VELLUMINE_MIRROR trixie-backports main" |
    vellumine_as_root tee "$root/etc/apt/sources.list.d/backports.list" >/dev/null
  printf '%s\n' 'Package: src:qt6-webengine' \
    'Pin: release n=trixie-backports' 'Pin-Priority: 990' |
    vellumine_as_root tee "$root/etc/apt/preferences.d/webengine" >/dev/null
}

# vellumine_make_root RELEASE: makes the root for RELEASE unless it exists with the current stamp.
vellumine_make_root() {
  local release=$1 root="$VELLUMINE_ROOTS/$1" stamp
  stamp=$(vellumine_root_stamp)
  if [ "$(cat "$root/.vellumine-stamp" 2>/dev/null)" = "$stamp" ]; then return 0; fi
  command -v debootstrap >/dev/null || {
    vellumine_packages=(debootstrap)
    vellumine_install_missing
  }
  vellumine_unmount_root "$root"
  vellumine_as_root rm -rf "$root"
  vellumine_as_root mkdir -p "$root"
  echo "Making a Debian $release root in $root (debootstrap, a few minutes)." >&2
  vellumine_as_root debootstrap --variant=minbase --include=ca-certificates trixie "$root" \
    "$VELLUMINE_MIRROR" >"$root.log" 2>&1 || {
    tail -n 20 "$root.log" >&2
    return 1
  }
  [ "$release" != 13-backports ] || vellumine_root_backports "$root"
  vellumine_as_root cp /etc/resolv.conf "$root/etc/resolv.conf"
  vellumine_as_root chroot "$root" apt-get update -q >>"$root.log" 2>&1
  echo "$stamp" | vellumine_as_root tee "$root/.vellumine-stamp" >/dev/null
}

vellumine_mount_root() {
  local root=$1
  vellumine_unmount_root "$root"
  vellumine_as_root mkdir -p "$root/vellumine" "$root/var/build"
  vellumine_as_root mount -t proc proc "$root/proc"
  vellumine_as_root mount -t sysfs sysfs "$root/sys"
  vellumine_as_root mount --bind /dev "$root/dev"
  vellumine_as_root mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  vellumine_as_root mount -t tmpfs tmpfs "$root/dev/shm"
  vellumine_as_root mount -t tmpfs tmpfs "$root/tmp"
  vellumine_as_root mount --bind "$VELLUMINE_ROOT" "$root/vellumine"
  vellumine_as_root cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# vellumine_in_root RELEASE COMMAND...: runs a shell command in the root's source tree, with a
# clean environment and no standard input.
vellumine_in_root() {
  local root="$VELLUMINE_ROOTS/$1"
  shift
  vellumine_as_root chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    VELLUMINE_BUILDS=/var/build CI="${CI:-}" /bin/bash -c "cd /vellumine && $*" </dev/null
}

# vellumine_with_root RELEASE COMMAND...: makes the root when needed, mounts the tree into it, runs
# the command there and unmounts everything again, whatever the command did.
vellumine_with_root() {
  local release=$1 status=0
  shift
  vellumine_make_root "$release" || return 1
  vellumine_mount_root "$VELLUMINE_ROOTS/$release"
  vellumine_in_root "$release" "$@" || status=$?
  vellumine_unmount_root "$VELLUMINE_ROOTS/$release"
  return "$status"
}

# vellumine_debian_suite RELEASE: the code name of a Debian release (12, 13, 13-backports).
vellumine_debian_suite() {
  case "$1" in
    12) echo bookworm ;;
    13 | 13-backports) echo trixie ;;
    *) return 1 ;;
  esac
}

# vellumine_check_install RELEASE PACKAGE: installs the package with apt on a clean, minimal root
# of that Debian release made for the purpose (13-backports: Debian 13 taking Qt WebEngine from its
# backports), and starts the program there as a user would: it tells its version and the engine's,
# then shows its window on a folder under Xvfb and ends with Ctrl+Q. The root is removed afterwards.
vellumine_check_install() {
  local release=$1 package=$2 suite root status=0
  suite=$(vellumine_debian_suite "$release") || {
    echo "no Debian $release" >&2
    return 2
  }
  root=$(vellumine_as_root mktemp -d /var/tmp/vellumine-clean-XXXXXX)
  vellumine_as_root chmod 755 "$root"
  echo "Installing $(basename "$package") on a clean Debian $release root ($root)." >&2
  vellumine_as_root debootstrap --variant=minbase "$suite" "$root" "$VELLUMINE_MIRROR" \
    >"$root.log" 2>&1 || {
    tail -n 20 "$root.log" >&2
    vellumine_as_root rm -rf "$root" "$root.log"
    return 1
  }
  [ "$release" != 13-backports ] || vellumine_root_backports "$root"
  vellumine_as_root cp "$package" "$root/root/"
  vellumine_mount_root "$root"
  vellumine_as_root chroot "$root" /bin/bash -c "
    set -e
    export DEBIAN_FRONTEND=noninteractive QTWEBENGINE_DISABLE_SANDBOX=1
    apt-get update -q >/dev/null
    apt-get install -y -q /root/$(basename "$package") xvfb xauth xdotool >/dev/null
    echo \"installed: \$(dpkg-query -W -f='\${Package} \${Version}, ' vellumine \
      libqt6webenginecore6)\"
    vellumine --version
    mkdir -p /root/site && echo '<title>t</title>' >/root/site/index.html
    xvfb-run -a bash -c '
      vellumine /root/site 2>/dev/null &
      window=\$(timeout 60 xdotool search --sync --onlyvisible --name \"^Vellumine\$\" | head -n 1)
      [ -n \"\$window\" ] || { echo \"the window did not appear\"; exit 1; }
      echo \"window shown\"
      xdotool windowfocus --sync \"\$window\" key ctrl+q
      wait \$!'
    echo 'ended with Ctrl+Q, status 0'
  " </dev/null || status=$?
  vellumine_unmount_root "$root"
  vellumine_as_root rm -rf "$root" "$root.log"
  return "$status"
}
