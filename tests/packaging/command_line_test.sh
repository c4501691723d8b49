#!/usr/bin/env bash
# The two answers on the command line, from the built program: command_line_test.sh BINARY "NAME VERSION"
# Each answer goes to standard output alone, with exit code 0; any other argument starts the program.
set -uo pipefail
binary=$1 version_line=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Qt warns on standard error without a private runtime directory; give it one, so that any
# text there comes from the program.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs the program with a time limit; a program that would wait for the user is stopped (124).
run() { timeout 20 "$binary" "$@" >out.txt 2>err.txt; }

for option in --version -v; do
  run "$option"; rc=$?
  [ "$rc" -eq 0 ] || fail "$option: exit code $rc"
  [ "$(cat out.txt)" = "$version_line" ] || fail "$option: standard output '$(cat out.txt)', expected '$version_line'"
  [ ! -s err.txt ] || fail "$option: standard error: $(cat err.txt)"
done

# The answers need no display: a terminal without one gets them too.
for option in --version --help --help-all; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$binary" "$option" >out.txt 2>err.txt; rc=$?
  [ "$rc" -eq 0 ] || fail "$option without a display: exit code $rc; $(cat err.txt)"
  [ -s out.txt ] || fail "$option without a display: nothing on standard output"
done

for option in --help -h --help-all; do
  run "$option"; rc=$?
  [ "$rc" -eq 0 ] || fail "$option: exit code $rc"
  expect=("--help" "--help-all" "--version" "Katalogy (*.cd)")
  [ "$option" = --help-all ] && expect+=("--platform <")
  for expected in "${expect[@]}"; do
    grep -qF -- "$expected" out.txt || fail "$option: help lacks '$expected'"
  done
  [ ! -s err.txt ] || fail "$option: standard error: $(cat err.txt)"
done
# The short help speaks the interface's language only (the full one adds Qt's own texts).
for option in --help -h; do
  run "$option"
  for expected in "Použití: " "Volby:" "Vypíše tuto nápovědu."; do
    grep -qF -- "$expected" out.txt || fail "$option: help lacks '$expected'"
  done
  ! grep -qE "Usage|Options|Displays" out.txt || fail "$option: English in the help: $(cat out.txt)"
done

# Without a window system, in an empty environment as a service or a bare terminal gives it, the
# program says in Czech what it needs and ends with 1, before Qt would advise a reinstall.
for args in "" "catalog.cd"; do
  env -i timeout 20 "$binary" $args >out.txt 2>err.txt; rc=$?
  [ "$rc" -eq 1 ] || fail "'$args' without a display: exit code $rc, expected 1; $(cat err.txt)"
  grep -qF "potřebuje grafické sezení" err.txt || fail "'$args' without a display: standard error '$(cat err.txt)'"
  ! grep -qi "reinstall" err.txt || fail "'$args' without a display: Qt's advice: $(cat err.txt)"
  [ ! -s out.txt ] || fail "'$args' without a display: standard output: $(cat out.txt)"
done

# A window system that is named but cannot be reached (a DISPLAY left over after sudo or in
# tmux, a WAYLAND_DISPLAY with no compositor or without Qt's Wayland plugin): the program says
# in Czech which one it tried and ends with 1, without Qt's advice to reinstall or an abort.
[ ! -e /tmp/.X11-unix/X9731 ] || fail "display :9731 exists on this machine; the test needs one that does not"
for session in "DISPLAY=:9731" "WAYLAND_DISPLAY=diskarta-no-such-wayland" "WAYLAND_DISPLAY=diskarta-no-such-wayland DISPLAY=:9731"; do
  env -i XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" $session timeout 20 "$binary" >out.txt 2>err.txt; rc=$?
  [ "$rc" -eq 1 ] || fail "$session: exit code $rc, expected 1; $(cat err.txt)"
  grep -qF "grafické sezení se nepodařilo otevřít" err.txt || fail "$session: standard error '$(cat err.txt)'"
  for variable in $session; do
    grep -qF "($variable)" err.txt || fail "$session: $variable not named: $(cat err.txt)"
  done
  ! grep -qi "reinstall" err.txt || fail "$session: Qt's advice: $(cat err.txt)"
  [ ! -s out.txt ] || fail "$session: standard output: $(cat out.txt)"
done

# An unknown option or a stray argument is ignored: the program starts and waits for the user.
for args in "--no-such-option" "catalog.cd"; do
  timeout 3 "$binary" $args >out.txt 2>err.txt; rc=$?
  [ "$rc" -eq 124 ] || fail "'$args': the program ended with $rc instead of starting; $(cat out.txt err.txt)"
done
[ ! -e Diskarta.INI ] || fail "a command-line answer or a stopped start wrote the settings file"

[ "$failures" -eq 0 ] && echo "command line: all answers as expected"
exit $((failures > 0))
