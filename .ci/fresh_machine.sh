#!/usr/bin/env bash
# Proves the README's two commands on a fresh Debian 12: bootstraps a minimal root from the Debian
# mirror this machine's apt already uses, copies a clean clone of the repository's committed state
# into it, and runs there, as an ordinary user with sudo, the run command with --version (no
# display needed; it must install none of the test toolchain) and the test command with a short
# fuzzing time. Needs root (debootstrap, mount,
# chroot). The root lives under /var/tmp and is removed, with every mount, on any exit.
#   .ci/fresh_machine.sh        DISKARTA_FUZZ_SECONDS: fuzzing time per target there (default 5)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/stage.sh"
fuzz_seconds=${DISKARTA_FUZZ_SECONDS:-5}
user=newcomer

[ "$(id -u)" -eq 0 ] || { echo "fresh_machine.sh needs root (debootstrap, mount, chroot)" >&2; exit 1; }
for tool in debootstrap git chroot; do
  command -v "$tool" >/dev/null || { echo "fresh_machine.sh needs $tool" >&2; exit 1; }
done

# The mirror as apt itself reads this machine's sources, in either of their formats: the one that
# serves bookworm, else the one of the main suite (not its -updates or -security), whatever its name.
sources=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)')
mirror=$(awk '$2 == "bookworm" { print $1; exit }' <<<"$sources")
[ -n "$mirror" ] || mirror=$(awk '$2 !~ /-/ { print $1; exit }' <<<"$sources")
[ -n "$mirror" ] || { echo "this machine's apt sources name no Debian mirror" >&2; exit 1; }

work=$(mktemp -d /var/tmp/diskarta-fresh.XXXXXX)
root=$work/root

# Unmounts everything below the root, deepest first (an interrupted debootstrap may have left its
# own mounts there too), then removes the root without ever crossing into a mount still in place.
cleanup() {
  local mounts
  mounts=$(findmnt -rn -o TARGET | grep -F "$root" | sort -r || true)
  for mount in $mounts; do umount "$mount" 2>/dev/null || umount -l "$mount"; done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

bootstrap() {
  echo "debootstrap --variant=minbase bookworm from $mirror"
  if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -n 40 "$work/debootstrap.log"
    return 1
  fi
}

# The root as a mount of its own, so that tests can make private mounts below it, and the kernel's
# file systems that the build and the tests use.
mount_file_systems() {
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
}

as_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
# as_user SHELL_COMMAND: as the ordinary user, with the environment a fresh login gives (no locale
# set), plus CI=true, under which a test whose prerequisite setup installs fails instead of skipping.
as_user() {
  as_root runuser -u "$user" -- env -i HOME="/home/$user" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
    PATH=/usr/local/bin:/usr/bin:/bin CI=true bash -c "cd ~/diskarta && $1"
}

add_user_and_clone() {
  as_root useradd --create-home --shell /bin/bash "$user"
  git clone --quiet --no-hardlinks "$repo" "$root/home/$user/diskarta"
  as_root chown -R "$user:$user" "/home/$user/diskarta"
}

# Without sudo, setup must name what is missing and how to get it, and fail.
setup_without_sudo_explains() {
  local output
  if output=$(as_user 'bash scripts/setup.sh' 2>&1); then
    echo "setup.sh succeeded for an ordinary user without sudo: $output" >&2
    return 1
  fi
  grep -q "install sudo" <<<"$output" && grep -q "qt6-base-dev" <<<"$output" ||
    { echo "setup.sh without sudo did not explain itself: $output" >&2; return 1; }
  echo "without sudo, setup.sh explains: $(head -n 1 <<<"$output")"
}

give_user_sudo() {
  as_root apt-get update -qq
  as_root DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends sudo >/dev/null
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
  chmod 0440 "$root/etc/sudoers.d/$user"
}

run_command_answers() {
  as_user 'bash scripts/run.sh --version' | tee "$work/run.log"
  [ "$(tail -n 1 "$work/run.log")" = "Diskarta $(sed -n 's/^project(Diskarta VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")" ] ||
    { echo "the run command's --version did not answer with the name and version" >&2; return 1; }
  # It installed what building and running take, none of the test toolchain.
  local tool
  for tool in libgtest-dev libbenchmark-dev clang lintian xvfb openbox debootstrap ncdu qdirstat; do
    if as_root dpkg-query -W -f='${Status}' "$tool" 2>/dev/null | grep -q "install ok installed"; then
      echo "the run command installed $tool, which only the tests use" >&2
      return 1
    fi
  done
  echo "the run command installed $(as_root dpkg-query -W -f='${Package}\n' | wc -l) packages in all"
}

stage "fresh machine: debootstrap" bootstrap
mount_file_systems
stage "fresh machine: user and clone" add_user_and_clone
stage "fresh machine: setup without sudo" setup_without_sudo_explains
stage "fresh machine: sudo" give_user_sudo
stage "fresh machine: run command --version" run_command_answers
stage "fresh machine: test command" as_user "DISKARTA_FUZZ_SECONDS=$fuzz_seconds bash scripts/test.sh"
