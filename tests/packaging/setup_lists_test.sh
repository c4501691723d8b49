#!/usr/bin/env bash
# What the set-up installs: the run command's packages are the README's list for building and
# running, none of the test toolchain; the test command's are those and the toolchain.
#   setup_lists_test.sh REPOSITORY
set -uo pipefail
repo=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run_list=$(bash "$repo/scripts/setup.sh" --run --list | sort) || fail "setup.sh --run --list"
all_list=$(bash "$repo/scripts/setup.sh" --list | sort) || fail "setup.sh --list"
# The packages of the README's install line, from "apt-get install" to the end of the command.
readme_list=$(awk '/sudo apt-get install --no-install-recommends/ { on = 1 }
                   on { for (i = 1; i <= NF; ++i) if ($i != "\\" && $i !~ /^(sudo|apt-get|install|--)/) print $i
                        if ($NF != "\\") exit }' "$repo/README.md" | sort)

[ -n "$run_list" ] || fail "the run command installs nothing"
[ "$run_list" = "$readme_list" ] ||
  fail "the run command's packages differ from the README's: $(diff <(echo "$readme_list") <(echo "$run_list") | tr '\n' ' ')"
missing=$(comm -23 <(echo "$run_list") <(echo "$all_list"))
[ -z "$missing" ] || fail "the test command leaves out what the run command installs: $missing"
for tool in libgtest-dev libgmock-dev libbenchmark-dev clang lintian xvfb xdotool openbox debootstrap ncdu gdu qdirstat; do
  grep -qx "$tool" <<<"$run_list" && fail "the run command installs $tool, which only the tests use"
  grep -qx "$tool" <<<"$all_list" || fail "the test command does not install $tool"
done
[ "$(sort -u <<<"$all_list" | wc -l)" -eq "$(wc -l <<<"$all_list")" ] || fail "a package is listed twice"

[ "$failures" -eq 0 ] && echo "setup: the run command installs $(wc -l <<<"$run_list") packages, the test command $(wc -l <<<"$all_list")"
exit $((failures > 0))
