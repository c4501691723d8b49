#!/usr/bin/env bash
# The real QDirStat reads our cache whole:  qdirstat_read_test.sh CLI_BINARY
# A catalog with a chain of Czech names whose paths are longer than the 1024 bytes of a line
# QDirStat reads, and names that must reach it escaped ("?" and "#", which end a path for it) in
# folders whose later files need their folder's whole path, exported and opened in qdirstat under
# Xvfb: its log shows that it read to the end and found no line it could not read or place.
set -uo pipefail
cli=$1
source "$(dirname "$0")/prerequisite.sh"
require qdirstat xvfb-run
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
viewer=
trap '[ -z "$viewer" ] || kill -- -"$viewer" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/shelf" "$work/runtime" && chmod 700 "$work/runtime"

# The catalog's lines, CR LF each: file NAME, dir NAME, end.
file() { printf '%s\r\n1\r\n1.1.2000 10:00:00\r\n -a--\r\n' "$1"; }
dir() { printf '%s\r\n0\r\n1.1.2000 10:00:00\r\nd----\r\n' "$1"; }
end() { printf '\r\n'; }
{
  printf 'Popis\r\nMajitel\r\n'
  file '?'
  dir 'dir?with?backslash'; dir 'sub'; end; file 'after.txt'; end
  dir 'hash#dir'; dir 'x'; end; file 'po#.txt'; end
  for level in $(seq 1 16); do dir "úroveň $level s dlouhým českým jménem složky, žluťoučký kůň"; done
  file 'dno.txt'
  for level in $(seq 1 16); do end; done
  end
} >"$work/shelf/Q.cd"
"$cli" -C "$work/shelf" export Q --format=qdirstat -o "$work/q.cache.gz" || fail "export: exit $?"

setsid env XDG_RUNTIME_DIR="$work/runtime" xvfb-run -a qdirstat --cache "$work/q.cache.gz" >"$work/out.txt" 2>&1 &
viewer=$!
# qdirstat names its log on start; the lines of this run carry its process id.
log= pid= deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ]; do
  [ -n "$log" ] || log=$(sed -n 's/^Logging to \(.*\)$/\1/p' "$work/out.txt" | head -n 1)
  if [ -n "$log" ] && [ -f "$log" ]; then
    [ -n "$pid" ] || pid=$(grep -F "Reading cache file $work/q.cache.gz" "$log" | sed -n 's/^[^[]*\[\([0-9]*\)\].*/\1/p' | tail -n 1)
    [ -n "$pid" ] && grep -F "[$pid]" "$log" | grep -q "Reading finished" && break
  fi
  kill -0 "$viewer" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$pid" ] || ! grep -F "[$pid]" "$log" | grep -q "Reading finished"; then
  fail "qdirstat did not finish reading the cache: $(cat "$work/out.txt")"
else
  errors=$(grep -F "[$pid]" "$log" | grep -F "DirTreeCache" | grep -E "<ERROR>|<WARNING>")
  [ -z "$errors" ] || fail "qdirstat misread the cache: $errors"
fi

[ "$failures" -eq 0 ] && echo "qdirstat reads the cache whole"
exit $((failures > 0))
