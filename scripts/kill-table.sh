#!/bin/bash
# Kills `diskarta-cli update` (or `scan` over an existing catalog) at every system call it makes,
# one run for each invocation of each call (strace's fault injection), and checks after each
# kill and after the next update: the catalog and its side files are all of one of the two
# versions, never a new catalog beside an old side file; the version before is kept whole (as the
# backup, or under its pending names for the next writer); the next update completes, its backup
# is the version before it with its side files, and nothing else is left. Each tree holds a zip,
# so every version has its side file of archive contents, and its card; OPTION... goes to the
# killed command (--checksums gives each version its checksums too).
#   scripts/kill-table.sh [path/to/diskarta-cli] [update|scan] [OPTION...]
set -u
CLI=$(realpath "${1:-build/cli/diskarta-cli}")
COMMAND=${2:-update}
shift 2 2>/dev/null
OPTIONS=("$@")
command -v strace >/dev/null || { echo "strace is needed" >&2; exit 2; }
command -v zip >/dev/null || { echo "zip is needed" >&2; exit 2; }
SIDES=".archives .sha256 .card"
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
cd "$top"
for t in t0 t1 t2; do
  mkdir -p $t/složka
  for i in 1 2 3; do echo "$t $i" > "$t/složka/soubor $i.txt"; done
  echo "$t" > "$t/uvnitř.txt"
  touch -d 2020-01-01 "$t/uvnitř.txt"
  (cd $t && zip -qX "fotky $t.zip" uvnitř.txt && rm uvnitř.txt)
done
echo nový > t1/nový.txt
echo další > t2/další.txt
touch -d 2020-01-01 t*/složka/* t*/*.txt t*/*.zip t*/složka t*

# Moves the family K.cd (catalog and side files) to the names VERSION, VERSION.archives ...
keep() {
  mv K.cd "$1"
  for e in $SIDES; do if [ -e "K.cd$e" ]; then mv "K.cd$e" "$1$e"; fi; done
  rm -f K.cd.bak K.cd.*.bak
}
# Copies the version VERSION into DIR as K.cd and its side files.
place() {
  cp "$1" "$2/K.cd"
  for e in $SIDES; do if [ -e "$1$e" ]; then cp "$1$e" "$2/K.cd$e"; fi; done
}
# Whether FILE is REF: both missing, or alike (checksums without the time they were made, cards
# without the time, the free room and the path given of the scan).
same() {
  [ -e "$1" ] || { [ ! -e "$2" ]; return; }
  [ -e "$2" ] || return 1
  case $2 in
    *.sha256) cmp -s <(grep -v '^#=' "$1") <(grep -v '^#=' "$2") ;;
    *.card) cmp -s <(grep -vE '^(scanned|scan-seconds|free|source)=' "$1") <(grep -vE '^(scanned|scan-seconds|free|source)=' "$2") ;;
    *) cmp -s "$1" "$2" ;;
  esac
}
# Whether each member of the version REF is in DIR under one of the names K.cd + ending +
# SUFFIX... (the catalog under the first: "" in place, ".bak", or ".bak.new" pending).
kept() {
  local dir=$1 ref=$2 first=$3 e s found
  shift 2
  same "$dir/K.cd$first" "$ref" || return 1
  for e in $SIDES; do
    found=""
    for s in "$@"; do same "$dir/K.cd$e$s" "$ref$e" && found=1; done
    [ -n "$found" ] || return 1
  done
}

"$CLI" scan "${OPTIONS[@]}" K t0 >/dev/null && keep V0
"$CLI" scan --no-archives --description staré K t2 >/dev/null && keep VB && rm -f VB.*
place V0 . && "$CLI" "$COMMAND" "${OPTIONS[@]}" K t1 >/dev/null; keep V1
place V1 . && "$CLI" update K t2 >/dev/null; keep V2
work=$top/w
reset() { rm -rf "$work"; mkdir "$work"; place V0 "$work"; cp VB "$work/K.cd.bak"; }
reset
(cd "$work" && strace -f -c -o ../calls.txt "$CLI" "$COMMAND" "${OPTIONS[@]}" K ../t1 >/dev/null 2>&1)
runs=0 killed=0 bad=0 old=0 new=0
for entry in $(awk '/^ *[0-9]/ && $NF != "total" {print $NF ":" $4}' calls.txt); do
  call=${entry%%:*}
  for ((n = 1; n <= ${entry##*:}; n++)); do
    reset
    runs=$((runs + 1))
    (cd "$work" && strace -f -o /dev/null -e trace="$call" -e inject="$call":signal=KILL:when=$n \
      "$CLI" "$COMMAND" "${OPTIONS[@]}" K ../t1 >/dev/null 2>&1)
    [ $? -gt 1 ] && killed=$((killed + 1))
    fault=""
    if cmp -s "$work/K.cd" V1; then
      new=$((new + 1)) version=V1
      kept "$work" V1 "" "" || fault="the new catalog is beside side files not its own"
      kept "$work" V0 ".bak" ".bak" ".bak.new" || kept "$work" V0 ".bak.new" ".bak" ".bak.new" ||
        fault="$fault; the version before is not kept whole"
    elif cmp -s "$work/K.cd" V0; then
      old=$((old + 1)) version=V0
      # Killed before the new catalog took its place: the next writer puts back the side files
      # that wait under their pending names.
      if [ -e "$work/K.cd.bak.new" ]; then
        kept "$work" V0 "" ".bak.new" "" || fault="the old version is not kept whole"
      else
        kept "$work" V0 "" "" || fault="the old catalog is beside side files not its own"
      fi
      kept "$work" VB ".bak" ".bak" || fault="$fault; the backup changed"
    else
      fault="the catalog is neither version" version=V0
    fi
    (cd "$work" && "$CLI" update K ../t2 >/dev/null 2>&1) || [ $? -eq 1 ] || fault="$fault; the next update failed"
    cmp -s "$work/K.cd" V2 || fault="$fault; the next update is not in place"
    kept "$work" "$version" ".bak" ".bak" || fault="$fault; the backup is not the version before with its side files"
    left=$(ls -A "$work" | grep -vxE 'K\.cd(\.archives|\.sha256|\.card)?(\.bak)?' | tr '\n' ' ')
    [ -n "$left" ] && fault="$fault; left: $left"
    if [ -n "$fault" ]; then bad=$((bad + 1)); echo "$call #$n: $fault"; fi
  done
done
echo "$COMMAND ${OPTIONS[*]}: $runs runs, $killed killed ($old left the old version, $new the new), $bad wrong"
[ $bad -eq 0 ]
