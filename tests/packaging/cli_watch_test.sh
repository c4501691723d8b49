#!/usr/bin/env bash
# diskarta-cli watch and find --mounted against real mounts of ext4 images, in a private mount
# namespace:  cli_watch_test.sh BINARY
# The ways a shell loop over /media fails: a mount point made long before its mount, a mount onto
# a folder that holds files, two discs of one label, the last disc unmounted; then SIGTERM. Then
# the hits of the one disc that is mounted, at their real paths.
set -uo pipefail
cli=$1

if [ "${DISKARTA_WATCH_IN_NAMESPACE:-}" != 1 ]; then
  for tool in unshare mkfs.ext4 mount zip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
  done
  [ "$(id -u)" = 0 ] || { echo "SKIP: loop mounts need root"; exit 77; }
  unshare -m --propagation private true 2>/dev/null || { echo "SKIP: no private mount namespace"; exit 77; }
  DISKARTA_WATCH_IN_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@"
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
watcher=
cleanup() {
  [ -n "$watcher" ] && kill -KILL "$watcher" 2>/dev/null
  umount -R /mnt 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Three discs: two labelled FOTKY (another UUID each), one ZALOHA.
image() {  # image NAME LABEL FILE UUID
  mkdir -p "$work/src-$1/složka"
  echo "$1" >"$work/src-$1/složka/$3"
  truncate -s 8M "$work/$1.img"
  mkfs.ext4 -q -L "$2" -U "$4" -d "$work/src-$1" "$work/$1.img" || { echo "SKIP: mkfs.ext4 -d failed"; exit 77; }
}
image one FOTKY první.jpg 11111111-2222-4333-8444-555555555555
image two FOTKY druhý.jpg 66666666-7777-4888-8999-aaaaaaaaaaaa
image three ZALOHA záloha.txt bbbbbbbb-cccc-4ddd-8eee-ffffffffffff

# The namespace's own /mnt, where the mount points wait long before anything is mounted on them;
# the discs are named by their labels, not by the folders they are mounted on.
mount -t tmpfs tmpfs /mnt || { echo "SKIP: cannot mount on /mnt"; exit 77; }
mkdir -p /mnt/cdrom /mnt/ZALOHA "$work/shelf"
echo "not the disc" >/mnt/ZALOHA/složka-pod-diskem.txt

"$cli" -C "$work/shelf" watch --owner Jana >"$work/out.txt" 2>"$work/err.txt" &
watcher=$!

# Waits until out.txt has COUNT lines holding TEXT; the watcher's own pace, bounded.
await() {
  local text=$1 count=$2 deadline=$((SECONDS + 60))
  until [ "$(grep -cF -- "$text" "$work/out.txt")" -ge "$count" ]; do
    kill -0 "$watcher" 2>/dev/null || { fail "watch ended early: $(cat "$work/out.txt" "$work/err.txt")"; return 1; }
    [ "$SECONDS" -lt "$deadline" ] || { fail "no \"$text\" ($count): $(cat "$work/out.txt" "$work/err.txt")"; return 1; }
    sleep 0.05
  done
}
mount_loop() {
  mount -o loop "$work/$1.img" "$2" || { echo "SKIP: cannot mount $1 (no loop device?)"; exit 77; }
}

await "sleduji" 1
# Empty mount points waited before the watch began: nothing is read of them.
[ -z "$(ls "$work/shelf")" ] || fail "a folder that waits for its mount was read: $(ls "$work/shelf")"

mount_loop one /mnt/cdrom
await "zapsán" 1
umount /mnt/cdrom
await "odpojen /mnt/cdrom" 1
mount_loop two /mnt/cdrom
await "zapsán" 2
umount /mnt/cdrom
await "odpojen /mnt/cdrom" 2
# The last disc is gone; the watch goes on and reads the next, mounted onto a folder with a file.
kill -0 "$watcher" 2>/dev/null || fail "watch ended when the last disc was unmounted"
mount_loop three /mnt/ZALOHA
await "zapsán" 3
umount /mnt/ZALOHA
await "odpojen /mnt/ZALOHA" 1
# The first disc again: its card knows it, and without --update it is read no more.
mount_loop one /mnt/cdrom
await "je katalog „FOTKY“" 1
umount /mnt/cdrom
await "odpojen /mnt/cdrom" 3

kill -TERM "$watcher"
wait "$watcher"
status=$?
watcher=
[ "$status" -eq 0 ] || fail "SIGTERM: exit $status"
grep -qF "sledování skončilo" "$work/out.txt" || fail "no clean end: $(cat "$work/out.txt")"
[ ! -s "$work/err.txt" ] || fail "errors: $(cat "$work/err.txt")"

# Each disc once, under a name of its own, with its own files.
found=$("$cli" -C "$work/shelf" find --format=tsv '*.*' | cut -f 1,3 | grep -vF lost+found | sort)
expected=$(printf '%s\n' "FOTKY	první.jpg" "FOTKY	složka" "FOTKY (2)	druhý.jpg" "FOTKY (2)	složka" \
  "ZALOHA	složka" "ZALOHA	záloha.txt" | sort)
[ "$found" = "$expected" ] || fail "catalogs: got
$found
expected
$expected"
[ "$("$cli" -C "$work/shelf" list | cut -f 1,3)" = "$(printf 'FOTKY\tJana\nFOTKY (2)\tJana\nZALOHA\tJana')" ] ||
  fail "list: $("$cli" -C "$work/shelf" list)"

# watch --update: a known disc that changed is read into its own catalog again; no new one.
mount_loop one /mnt/cdrom
echo nová >"/mnt/cdrom/složka/nová.txt"
umount /mnt/cdrom
: >"$work/out.txt"
"$cli" -C "$work/shelf" watch --update >"$work/out.txt" 2>"$work/err.txt" &
watcher=$!
await "sleduji" 1
mount_loop one /mnt/cdrom
await "aktualizace" 1
await "nová.txt" 1
umount /mnt/cdrom
kill -TERM "$watcher"
wait "$watcher" || fail "watch --update: exit $?"
watcher=
"$cli" -C "$work/shelf" find --catalog FOTKY nová.txt >/dev/null || fail "the update did not read nová.txt"
[ "$("$cli" -C "$work/shelf" list | wc -l)" -eq 3 ] || fail "watch --update made a catalog: $("$cli" -C "$work/shelf" list)"

# find --mounted: a shelf whose cards know two of the discs (by UUID, as a person may write
# them); one is mounted, on a folder that is not named after it.
mkdir -p "$work/known"
# A zip beside the file, whose member has no path of its own on the disc: not a hit of --mounted.
(cd "$work/src-one/složka" && printf 'x' >první-v-zipu.txt && zip -q archiv.zip první-v-zipu.txt && rm první-v-zipu.txt) ||
  fail "zip"
for name in Jedna Dva; do
  "$cli" -C "$work/known" scan "$name" "$work/src-one" 2>>"$work/err.txt" || fail "scan $name"
done
printf 'diskarta-card=1\nuuid=11111111-2222-4333-8444-555555555555\n' >"$work/known/Jedna.cd.card"
printf 'diskarta-card=1\nuuid=66666666-7777-4888-8999-aaaaaaaaaaaa\n' >"$work/known/Dva.cd.card"
mkdir -p /mnt/jinde
mount_loop one /mnt/jinde
# drives names the mounted disc's label and UUID beside its letter.
"$cli" drives | grep -qP '^[D-Z]:\t/mnt/jinde\tfixed\tFOTKY\t11111111-2222-4333-8444-555555555555$' ||
  fail "drives: $("$cli" drives)"
found=$("$cli" -C "$work/known" find --mounted 'první')
[ "$found" = "/mnt/jinde/složka/první.jpg" ] || fail "find --mounted: $found"
[ -f "$found" ] || fail "find --mounted printed no real path: $found"
# The other forms carry the real path as their last field, real_path.
[ "$("$cli" -C "$work/known" find --mounted --format=tsv 'první' | cut -f 7)" = "$found" ] ||
  fail "find --mounted --format=tsv: $("$cli" -C "$work/known" find --mounted --format=tsv 'první')"
[ "$("$cli" -C "$work/known" find --mounted --format=csv 'první' | head -1 | tr -d '\r')" = \
  "catalog,path,name,size,date,date_text,attributes,real_path" ] || fail "find --mounted --format=csv: no real_path column"
"$cli" -C "$work/known" find --mounted --format=json 'první' | grep -qF "\"real_path\":\"$found\"" ||
  fail "find --mounted --format=json: $("$cli" -C "$work/known" find --mounted --format=json 'první')"
"$cli" -C "$work/known" find --format=json 'první' | grep -qF real_path && fail "real_path without --mounted"
[ "$("$cli" -C "$work/known" find 'první*.jpg' | wc -l)" -eq 2 ] || fail "find without --mounted: both catalogs"
[ "$("$cli" -C "$work/known" find 'první-v-zipu' | wc -l)" -eq 2 ] || fail "find without --mounted: the members"
umount /mnt/jinde
"$cli" -C "$work/known" find --mounted 'první' >"$work/none.txt"
status=$?
[ "$status" -eq 1 ] && [ ! -s "$work/none.txt" ] || fail "find --mounted with no disc mounted: exit $status, $(cat "$work/none.txt")"

[ "$failures" -eq 0 ] && echo "ok"
exit $((failures > 0))
