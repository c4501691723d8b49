#!/usr/bin/env bash
# Names written on Windows, on a mounted disc, through find -0 into xargs -0 stat: every hit
# opens, as with plocate. Each locale present of C, C.UTF-8 and cs_CZ.UTF-8.
#   cli_raw_names_test.sh BINARY
# The disc is an ext4 image mounted read-only inside a mount namespace of its own; where that
# cannot be (no root, no loop device) a plain folder stands in for it.
set -uo pipefail
cli=$(realpath "$1")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# "děti/kůň.txt", "ŽLUŤOUČKÝ.txt" and "Píseň.mp3" in Windows-1250, one UTF-8 name beside them.
mkdir -p "$work/tree/d"$'\xec'"ti" "$work/shelf"
printf x >"$work/tree/d"$'\xec'"ti/k"$'\xf9\xf2'".txt"
printf x >"$work/tree/"$'\x8e'"LU"$'\x8d'"OU"$'\xc8'"K"$'\xdd'".txt"
printf x >"$work/tree/P"$'\xed'"se"$'\xf2'".mp3"
printf x >"$work/tree/léto.txt"

# With the disc mounted at $1, catalogs it and opens every hit.
check() {
  local disc=$1 locale
  "$cli" -C "$work/shelf" scan DISK "$disc" 2>"$work/err.txt" || fail "scan: $(cat "$work/err.txt")"
  for locale in C C.UTF-8 cs_CZ.UTF-8; do
    [ "$locale" = C ] || locale -a 2>/dev/null | grep -qix "${locale/UTF-8/utf8}" || continue
    (cd "$disc" && LC_ALL=$locale "$cli" -C "$work/shelf" find -0 --files '*.*' | cut -z -d: -f2- |
      xargs -0 stat -c '%n' >"$work/opened.txt" 2>"$work/stat.txt")
    [ -s "$work/stat.txt" ] && fail "$locale: a hit does not open: $(cat "$work/stat.txt")"
    [ "$(wc -l <"$work/opened.txt")" -eq 4 ] || fail "$locale: opened $(wc -l <"$work/opened.txt") of 4"
    # The terminal's text form and JSON: the decoded name, and in JSON the bytes beside it.
    out=$(LC_ALL=$locale "$cli" -C "$work/shelf" find --format=json kůň)
    [[ $out == *'"name":"kůň.txt","name_bytes":"a/nyLnR4dA=="'* ]] || fail "$locale: json $out"
  done
}

# At a terminal (script(1) gives one): the names decoded for reading, the catalog and the path in
# colour unless NO_COLOR is set.
if command -v script >/dev/null; then
  "$cli" -C "$work/shelf" scan TTY "$work/tree" 2>/dev/null
  shown=$(script -qc "env -u GREP_COLORS '$cli' -C '$work/shelf' find --catalog TTY kůň" /dev/null | tr -d '\r')
  [ "$shown" = $'\e[35mTTY\e[0m:\e[34mděti/\e[0m\e[01;31mkůň\e[0m.txt' ] || fail "terminal: $(printf %q "$shown")"
  plain=$(NO_COLOR=1 script -qc "'$cli' -C '$work/shelf' find --catalog TTY kůň" /dev/null | tr -d '\r')
  [ "$plain" = "TTY:děti/kůň.txt" ] || fail "terminal with NO_COLOR: $(printf %q "$plain")"
  rm -f "$work/shelf/TTY.cd"
fi

if [ "$(id -u)" -eq 0 ] && command -v mkfs.ext4 >/dev/null &&
  mkfs.ext4 -q -d "$work/tree" "$work/disc.ext4" 8M >/dev/null 2>&1; then
  mkdir "$work/mnt"
  export -f check fail
  export cli work failures
  unshare -m bash -c 'mount -o loop,ro "$work/disc.ext4" "$work/mnt" || exit 77
    check "$work/mnt"; umount "$work/mnt"; exit $((failures > 0))'
  status=$?
  [ $status -eq 77 ] && { echo "no loop mount here: a folder stands in for the disc"; check "$work/tree"; }
  [ $status -eq 1 ] && failures=$((failures + 1))
else
  check "$work/tree"
fi
[ $failures -eq 0 ] && echo "cli raw names: all passed"
exit $((failures > 0))
