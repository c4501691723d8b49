#!/usr/bin/env bash
# The bash completion of diskarta-cli, loaded as bash-completion loads it:
#   completion_test.sh COMPLETION_FILE
# Subcommands, options, and catalog names of the current folder or of -C DIR.
set -uo pipefail
completion=$1
source "$(dirname "$0")/prerequisite.sh"
if [ ! -f /usr/share/bash-completion/bash_completion ]; then
  [ "${CI:-}" = true ] && { echo "FAIL: bash-completion is missing; scripts/setup.sh installs it"; exit 1; }
  echo "SKIP: bash-completion is missing; scripts/setup.sh installs it"; exit 77
fi
source /usr/share/bash-completion/bash_completion
source "$completion"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/shelf/sub.cd" "$work/other"
touch "$work/shelf/Česká.cd" "$work/shelf/Léto 2020.cd" "$work/shelf/poznámky.txt" "$work/other/jiný.cd"
cd "$work/shelf"

# Completes the command line "$@" (the last word is the one being typed); the answers, sorted.
complete_line() {
  COMP_WORDS=(diskarta-cli "$@")
  COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _diskarta_cli diskarta-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

check() {
  local expected=$1; shift
  local got; got=$(complete_line "$@")
  [ "$got" = "$expected" ] || fail "'$*': got '$got', expected '$expected'"
}

check "diff dupes export find import info list scan update " ""
check "find " f
check "--directory " --d
check "Léto\\ 2020 Česká " info ""
check "Česká " info Č
check "jiný " -C ../other info ""
check "jiný " --directory=../other find --catalog ""
check "--count " find --cou
check "--format=csv " find --format=c
check "Česká " scan Č
check "--description " scan --d
check "Česká " update Č
check "--force " update --forc
check "name name+size name+size+date " dupes --key name
check "Česká " dupes --catalog=Č
check "Léto\\ 2020 " export L
check "--format=qdirstat " export --format=q
check "--name " import --n

[ "$failures" -eq 0 ] && echo "completion: subcommands, options and catalog names"
exit $((failures > 0))
