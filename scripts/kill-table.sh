#!/bin/bash
# Kills `diskarta-cli update` (or `scan` over an existing catalog) at every system call it makes,
# one run for each invocation of each call (strace's fault injection), and checks after each
# kill and after the next update: the catalog is whole and one of the two versions, the version
# before it is kept (as the backup, or under its pending name for the next writer), the next
# update completes, its backup is the version before it, and nothing else is left.
#   scripts/kill-table.sh [path/to/diskarta-cli] [update|scan]
set -u
CLI=$(realpath "${1:-build/cli/diskarta-cli}")
COMMAND=${2:-update}
command -v strace >/dev/null || { echo "strace is needed" >&2; exit 2; }
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
cd "$top"
for t in t0 t1 t2; do
  mkdir -p $t/složka
  for i in 1 2 3; do echo "$t $i" > "$t/složka/soubor $i.txt"; done
done
echo nový > t1/nový.txt
echo další > t2/další.txt
touch -d 2020-01-01 t*/složka/* t*/*.txt t*/složka t*
"$CLI" scan K t0 >/dev/null && mv K.cd V0
"$CLI" scan --description staré B t2 >/dev/null && mv B.cd VB
cp V0 K.cd && "$CLI" "$COMMAND" K t1 >/dev/null; mv K.cd V1; rm -f K.cd.bak
cp V1 K.cd && "$CLI" update K t2 >/dev/null; mv K.cd V2; rm -f K.cd.bak
work=$top/w
reset() { rm -rf "$work"; mkdir "$work"; cp V0 "$work/K.cd"; cp VB "$work/K.cd.bak"; }
reset
(cd "$work" && strace -f -c -o ../calls.txt "$CLI" "$COMMAND" K ../t1 >/dev/null 2>&1)
runs=0 killed=0 bad=0
for entry in $(awk '/^ *[0-9]/ && $NF != "total" {print $NF ":" $4}' calls.txt); do
  call=${entry%%:*}
  for ((n = 1; n <= ${entry##*:}; n++)); do
    reset
    runs=$((runs + 1))
    (cd "$work" && strace -f -o /dev/null -e trace="$call" -e inject="$call":signal=KILL:when=$n \
      "$CLI" "$COMMAND" K ../t1 >/dev/null 2>&1)
    [ $? -gt 1 ] && killed=$((killed + 1))
    fault=""
    if cmp -s "$work/K.cd" V1; then
      cmp -s "$work/K.cd.bak" V0 || cmp -s "$work/K.cd.bak.new" V0 || fault="the version before is lost"
    elif cmp -s "$work/K.cd" V0; then
      cmp -s "$work/K.cd.bak" VB || fault="the backup changed"
    else
      fault="the catalog is neither version"
    fi
    cp "$work/K.cd" before 2>/dev/null
    (cd "$work" && "$CLI" update K ../t2 >/dev/null 2>&1) || [ $? -eq 1 ] || fault="$fault; the next update failed"
    cmp -s "$work/K.cd" V2 || fault="$fault; the next update is not in place"
    cmp -s "$work/K.cd.bak" before || fault="$fault; the backup is not the version before"
    left=$(ls -A "$work" | grep -vx 'K.cd' | grep -vx 'K.cd.bak' | tr '\n' ' ')
    [ -n "$left" ] && fault="$fault; left: $left"
    if [ -n "$fault" ]; then bad=$((bad + 1)); echo "$call #$n: $fault"; fi
  done
done
echo "$COMMAND: $runs runs, $killed killed, $bad wrong"
[ $bad -eq 0 ]
