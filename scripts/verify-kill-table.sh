#!/bin/bash
# Kills `diskarta-cli verify` at every invocation of each system call that writes the state of
# the verify (strace's fault injection), and checks after each kill: NAME.cd.verify is absent or
# one whole state, of the verify before or of the killed one, and `verify --resume` then prints
# the report of an unbroken verify. A second round starts from a stopped verify (Ctrl+C after a
# few files), which the killed `verify --resume` continues.
#   scripts/verify-kill-table.sh [path/to/diskarta-cli]
set -u
CLI=$(realpath "${1:-build/cli/diskarta-cli}")
command -v strace >/dev/null || { echo "strace is needed" >&2; exit 2; }
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
cd "$top"
mkdir -p disc/složka
for i in $(seq 1 30); do head -c $((i * 3000)) /dev/urandom > "disc/složka/soubor č. $i.bin"; done
printf 'x' > "disc/zlá\\jména"
"$CLI" scan --checksums K disc >/dev/null 2>&1 || { echo "scan failed" >&2; exit 2; }
# One byte flipped, the date kept: the report has a poškozený file.
f="disc/složka/soubor č. 7.bin"
t=$(stat -c %Y "$f")
printf 'Z' | dd of="$f" bs=1 seek=100 conv=notrunc status=none
touch -d "@$t" "$f"
unbroken=$("$CLI" verify K disc 2>/dev/null; echo "exit $?")
calls="openat write pwrite64 fsync fdatasync ftruncate fallocate rename renameat renameat2 linkat unlink unlinkat close flock"
runs=0 bad=0
# check ROUND CALL N: the state after the kill, then the resumed report.
check() {
  if [ -e K.cd.verify ]; then
    head -1 K.cd.verify | grep -qx '# diskarta verify 1' && tail -c 1 K.cd.verify | od -An -c | grep -q '\\n' ||
      { echo "$1 $2 #$3: a state cut off"; bad=$((bad + 1)); }
  fi
  local resumed
  resumed=$("$CLI" verify --resume K disc 2>/dev/null; echo "exit $?")
  [ "$resumed" = "$unbroken" ] || { echo "$1 $2 #$3: the resumed report differs"; bad=$((bad + 1)); }
  runs=$((runs + 1))
}
for round in fresh resumed; do
  for call in $calls; do
    n=1
    while :; do
      rm -f K.cd.verify
      opt=
      if [ $round = resumed ]; then
        # A stopped verify: Ctrl+C (SIGINT) at its 60th read, after some files.
        strace -f -o /dev/null -e inject=read:signal=INT:when=60 "$CLI" verify K disc >/dev/null 2>&1
        grep -q ' stopped$' K.cd.verify 2>/dev/null || { echo "no stopped verify to continue"; exit 2; }
        opt=--resume
      fi
      (strace -f -o trace -e trace=$call -e inject=$call:signal=KILL:when=$n "$CLI" verify $opt K disc >/dev/null 2>&1) 2>/dev/null
      grep -q "+++ killed by SIGKILL" trace || break  # no n-th call: this call is done
      check $round $call $n
      n=$((n + 1))
    done
  done
done
echo "runs: $runs, faults: $bad"
[ $bad = 0 ]
