#!/usr/bin/env bash
# The built diskarta-cli through real pipes, as a script uses it:  cli_pipe_test.sh BINARY
# scan a folder, find with -0 into xargs -0, JSON Lines into a JSON reader, a reader that stops
# early, and the exit statuses on the far side of a pipe.
set -uo pipefail
cli=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/disc/Fotky z léta" "$work/shelf"
printf 'x' >"$work/disc/Fotky z léta/moře 1.jpg"
printf 'x' >"$work/disc/Fotky z léta/hory'2.jpg"
printf 'x' >"$work/disc/readme.txt"
# A name with a newline: one hit must stay one hit through the pipe.
printf 'x' >"$work/disc/two"$'\n'"lines.jpg"

"$cli" -C "$work/shelf" scan --description "Dovolená" --owner "Jiří" "Léto" "$work/disc" 2>"$work/err.txt" ||
  fail "scan: exit $?; $(cat "$work/err.txt")"
[ ! -s "$work/err.txt" ] || fail "scan wrote to a stderr that is no terminal: $(cat "$work/err.txt")"

# -0 into xargs -0: every hit arrives as one argument, whatever its characters.
"$cli" -C "$work/shelf" find -0 '*.jpg' | xargs -0 -n 1 printf '[%s]\n' >"$work/hits.txt"
statuses=("${PIPESTATUS[@]}")
[ "${statuses[0]}" -eq 0 ] || fail "find -0: exit ${statuses[0]}"
[ "$(wc -l <"$work/hits.txt")" -eq 3 ] || fail "find -0 | xargs -0 gave: $(cat "$work/hits.txt")"
grep -qxF "[Léto:Fotky z léta/moře 1.jpg]" "$work/hits.txt" || fail "a hit with a blank: $(cat "$work/hits.txt")"
grep -qxF "[Léto:Fotky z léta/hory'2.jpg]" "$work/hits.txt" || fail "a hit with a quote: $(cat "$work/hits.txt")"
grep -qxF "[Léto:two?lines.jpg]" "$work/hits.txt" || fail "a name that held a newline: $(cat "$work/hits.txt")"

# JSON Lines: each line an object with the version of its keys, and the other keys.
"$cli" -C "$work/shelf" find --format=json '*.*' |
  python3 -c '
import json, sys
for line in sys.stdin:
    hit = json.loads(line)
    assert sorted(hit) == ["attributes", "catalog", "date", "date_text", "location", "name", "path", "size", "v"], hit
    assert hit["v"] == 1, hit
print("ok")' >"$work/json.txt" 2>&1
[ "$(cat "$work/json.txt")" = ok ] || fail "find --format=json: $(cat "$work/json.txt")"

# A reader that takes one line and goes: find ends without a message of its own.
first=$("$cli" -C "$work/shelf" find '*.*' 2>"$work/err.txt" | head -n 1)
[ -n "$first" ] || fail "find | head -n 1 gave nothing"
[ ! -s "$work/err.txt" ] || fail "find | head: stderr $(cat "$work/err.txt")"

# Nothing found: status 1 on the far side of the pipe, nothing printed.
out=$("$cli" -C "$work/shelf" find nothing-like-this | cat; echo "status ${PIPESTATUS[0]}")
[ "$out" = "status 1" ] || fail "find of nothing: '$out'"

# A catalog that cannot be read: status 2, the others still searched (root reads it anyway).
printf 'x' >"$work/shelf/zamčený.cd" && chmod 000 "$work/shelf/zamčený.cd"
if [ "$(id -u)" -ne 0 ]; then
  out=$("$cli" -C "$work/shelf" find readme 2>"$work/err.txt"; echo "status $?")
  [ "$out" = $'Léto:readme.txt\nstatus 2' ] || fail "unreadable catalog: '$out'"
  grep -qF "katalog „zamčený“: přístup odepřen" "$work/err.txt" || fail "unreadable catalog: $(cat "$work/err.txt")"
fi
rm -f "$work/shelf/zamčený.cd"

# list and info through a pipe.
[ "$("$cli" -C "$work/shelf" list | cut -f 2)" = "Dovolená" ] || fail "list | cut"
"$cli" -C "$work/shelf" info --format=json Léto | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["files"] == 4, d' ||
  fail "info --format=json"

[ "$failures" -eq 0 ] && echo "diskarta-cli: pipes, -0, JSON Lines and statuses"
exit $((failures > 0))
