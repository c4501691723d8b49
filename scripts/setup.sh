#!/usr/bin/env bash
# Installs the Debian packages that are missing, only those:
#   setup.sh --run    what building and running the program need (the run command)
#   setup.sh          those and every tool, font and library that a test or a script uses (the
#                     test command)
# With --list it prints the packages of that choice, one a line, and installs nothing.
set -euo pipefail

# Building and running; the README's Install section lists the same.
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev libicu-dev
  zlib1g-dev libarchive-dev libssl-dev dpkg-dev file fonts-liberation2 qt6-translations-l10n
)
# Testing, on top of those.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  ncdu gdu qdirstat  # the peers that the exports are tested against
  zip p7zip-full xorriso libarchive-tools  # the archives the listing is tested on, bsdtar its floor
  xvfb xauth xdotool x11-utils openbox
  clang libclang-rt-14-dev
  desktop-file-utils appstream lintian bash-completion
  fonts-dejavu-core fonts-dejavu-extra
  debootstrap git  # the fresh-machine stage of .ci/run
)

packages=("${run_packages[@]}" "${test_packages[@]}")
list=
for argument in "$@"; do
  case $argument in
    --run) packages=("${run_packages[@]}") ;;
    --list) list=1 ;;
    *) echo "usage: setup.sh [--run] [--list]" >&2; exit 2 ;;
  esac
done
if [ -n "$list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# as_root COMMAND...: runs a command as root, through sudo for an ordinary user. sudo resets the
# environment, so variables go on its command line, where it passes them on.
if [ "$(id -u)" -eq 0 ]; then
  as_root() { env "$@"; }
elif command -v sudo >/dev/null; then
  as_root() { sudo "$@"; }
else
  cat >&2 <<MESSAGE
These Debian packages are missing:
  ${missing[*]}
Installing them needs root, and sudo is not installed. Either run this script as root
(su -c 'bash $(realpath "$0")'), or install sudo as root (apt-get install sudo, then
adduser $(id -un) sudo, and log in again) and run it again.
MESSAGE
  exit 1
fi

echo "Installing: ${missing[*]}"
as_root apt-get update -qq
as_root DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
