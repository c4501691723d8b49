#!/usr/bin/env bash
# diskarta-cli's generated manual page, read as man shows it:  cli_manual_test.sh MANPAGE BINARY
# No warning in the C locale nor in UTF-8, every subcommand in SYNOPSIS and EXIT STATUS, every
# option of every subcommand's --help in the page, and the Czech letters shown where they can be.
set -uo pipefail
page=$1 cli=$2
source "$(dirname "$0")/prerequisite.sh"
require man
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for locale in C C.UTF-8; do
  warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$locale: man warns: $warnings"
done
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
ascii=$(LC_ALL=C MANWIDTH=200 man -l "$page" 2>/dev/null)
[[ $text == *"“Ve všech CD”"* ]] || fail "UTF-8: the Czech letters are lost"
[[ $ascii == *'"Ve vsech CD"'* ]] || fail "C: the letters without their marks are missing"

synopsis=$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' <<<"$text")
exit_status=$(sed -n '/^EXIT STATUS/,/^EXAMPLES/p' <<<"$text")
for command in list find scan info dupes update diff export import drives watch; do
  grep -q "diskarta-cli \[-C DIR\] $command" <<<"$synopsis" || fail "SYNOPSIS lacks $command"
  grep -q "$command" <<<"$exit_status" || fail "EXIT STATUS lacks $command"
  # Each long option that --help names is in the page.
  for option in $("$cli" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    [ "$option" = --help ] && continue
    grep -q -- "$option" <<<"$text" || fail "$command: $option is not in the manual"
  done
done
[ $failures -eq 0 ] && echo "cli manual: no warnings, every subcommand and option"
exit $((failures > 0))
