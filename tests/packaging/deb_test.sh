#!/usr/bin/env bash
# Builds the .deb, unpacks it into a scratch root as dpkg would install it, and checks that the
# program is there with its menu entry, icon and metadata, and that it starts from there.
#   deb_test.sh CPACK_CONFIG WORK_DIR DESKTOP_ID "NAME VERSION" hardened|plain EPOCH
# "hardened": the build used the distribution's hardening flags, and the program must show them.
# EPOCH: the time of the changelog's last entry, which every time stamp in the package must be.
set -uo pipefail
config=$1 work=$2 id=$3 version_line=$4 kind=$5 epoch=$6
source "$(dirname "$0")/prerequisite.sh"
require cpack dpkg-deb readelf
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work" && mkdir -p "$work/root"
# package DIR UMASK: the .deb made into DIR, as a user's cpack makes it (no SOURCE_DATE_EPOCH
# given), under that umask.
package() {
  if ! (umask "$2" && env -u SOURCE_DATE_EPOCH cpack -G DEB --config "$config" -B "$1" >"$work/cpack.log" 2>&1); then
    cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1
  fi
  debs=("$1"/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb in $1"; exit 1; }
}
package "$work/pkg" 022
deb=${debs[0]}

# The same sources give the same package: no time stamp of the clock or of the build's files is
# in it. The archive's members and every file carry the changelog's time, the compressed parts
# that time or none (0).
stamp=$(LC_ALL=C TZ=UTC date -d "@$epoch" "+%b %e %H:%M %Y")
while read -r line; do
  [[ $line == *" $stamp "* ]] || fail "archive member not dated $stamp: $line"
done < <(LC_ALL=C TZ=UTC ar tv "$deb")
mkdir -p "$work/parts" && (cd "$work/parts" && ar x "$deb")
full=$(TZ=UTC date -d "@$epoch" "+%F %T")
for part in "$work"/parts/*.tar.*; do
  compressed=$(od -An -tu4 -j4 -N4 "$part" | tr -d ' ')
  [ "$compressed" = "$epoch" ] || [ "$compressed" = 0 ] || fail "$(basename "$part") is compressed at $compressed"
  while read -r line; do
    [[ $line == *" $full "* ]] || fail "$(basename "$part") holds a file not dated $full: $line"
  done < <(TZ=UTC tar --full-time -tvf "$part")
done
# Every folder is 0755, and a user whose umask is 027 makes the same package.
while read -r line; do
  [[ $line != d* || $line == drwxr-xr-x* ]] || fail "a folder of the package is not 0755: $line"
done < <(dpkg-deb -c "$deb")
package "$work/pkg2" 027
cmp "$deb" "${debs[0]}" || fail "a second cpack of the same build, under umask 027, made another package"

[ "$(dpkg-deb -f "$deb" Package)" = diskarta ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "${version_line##* }" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6svg6 libc6; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

dpkg -x "$deb" "$work/root"
root=$work/root/usr
for file in bin/diskarta share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
            share/metainfo/$id.metainfo.xml share/man/man1/diskarta.1.gz \
            share/doc/diskarta/copyright share/doc/diskarta/changelog.gz \
            bin/diskarta-cli share/man/man1/diskarta-cli.1.gz share/bash-completion/completions/diskarta-cli \
            lib/systemd/user/diskarta-watch.service; do
  [ -f "$root/$file" ] || fail "not installed: /usr/$file"
done
# The user service starts diskarta-cli watch.
grep -qxF "ExecStart=diskarta-cli -C %h/katalogy watch --owner %u" "$root/lib/systemd/user/diskarta-watch.service" ||
  fail "the user service does not start diskarta-cli watch"

# Stripped, and built with the distribution's hardening: the stack protector, read-only
# relocations bound at start. (Fortification is compiled in as well, but it leaves a trace only
# where a call's buffer size is known and not provably enough, and this program has no such call.)
for binary in "$root/bin/diskarta" "$root/bin/diskarta-cli"; do
  sections=$(readelf -SW "$binary") segments=$(readelf -lW "$binary") dynamic=$(readelf -dW "$binary")
  symbols=$(readelf --dyn-syms -W "$binary")
  name=${binary##*/}
  [[ $sections != *.debug_info* && $sections != *.symtab* ]] || fail "the installed $name is not stripped"
  if [ "$kind" = hardened ]; then
    [[ $segments == *GNU_RELRO* ]] || fail "the installed $name has no read-only relocations"
    [[ $dynamic == *BIND_NOW* ]] || fail "the installed $name does not bind at start"
    [[ $symbols == *__stack_chk_fail* ]] || fail "the installed $name has no stack protector"
  fi
done

# The menu finds the program and its icon through these names.
entry=$root/share/applications/$id.desktop
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$root/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
[ -f "$root/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "Icon=$icon_name has no installed picture"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/share/metainfo/$id.metainfo.xml" ||
  fail "the metadata does not launch $id.desktop"

# The installed program starts and answers, in an empty working directory.
mkdir -p "$work/home" && cd "$work/home"
mkdir -m 700 "$work/runtime"
output=$(XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen timeout 20 "$root/bin/diskarta" --version 2>"$work/stderr.txt"); rc=$?
[ "$rc" -eq 0 ] || fail "installed diskarta --version: exit code $rc; $(cat "$work/stderr.txt")"
[ "$output" = "$version_line" ] || fail "installed diskarta --version printed '$output'"

# The command line needs no window system: it answers from the package as it is.
output=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$root/bin/diskarta-cli" --version 2>"$work/stderr.txt"); rc=$?
[ "$rc" -eq 0 ] || fail "installed diskarta-cli --version: exit code $rc; $(cat "$work/stderr.txt")"
[ "$output" = "diskarta-cli ${version_line##* }" ] || fail "installed diskarta-cli --version printed '$output'"
[[ $(readelf -dW "$root/bin/diskarta-cli") != *libQt6* ]] || fail "diskarta-cli links Qt"
zcat "$root/share/man/man1/diskarta-cli.1.gz" | grep -q '^\.SH EXIT STATUS' || fail "the manual page of diskarta-cli"

[ "$failures" -eq 0 ] && echo "deb: $(basename "$deb") installs and starts"
exit $((failures > 0))
