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
# The words are split as readline splits them: "=" is a word of its own (COMP_WORDBREAKS), so
# that --format=j is the three words --format, = and j, and an answer replaces only the j.
# Outside a completion, compopt only says whether it was asked for no blank after the answer.
compopt() { [ "$*" = "-o nospace" ] && nospace=1; }
complete_line() {
  local word
  COMP_WORDS=(diskarta-cli)
  for word in "$@"; do
    if [[ $word == --*=* ]]; then
      COMP_WORDS+=("${word%%=*}" "=" "${word#*=}")
    else
      COMP_WORDS+=("$word")
    fi
  done
  COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
  COMP_LINE="diskarta-cli $*"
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

[ "$(complete -p diskarta-cli)" = "complete -F _diskarta_cli diskarta-cli" ] || fail "complete -p: $(complete -p diskarta-cli)"
check "card coverage diff drives dupes export find import info list scan update verify watch which " ""
check "find " f
check "--directory " --d
check "Léto\\ 2020 Česká " info ""
check "Česká " info Č
check "jiný " -C ../other info ""
check "jiný " --directory=../other find --catalog ""
check "--count " find --cou
# A value after "=": only the value, never the option again (--format=--format=json).
check "csv " find --format=c
check "json " find --format=j
check "csv json text tsv " find --format=
check "--format= " find --form
check "pictures " find --type=pic
check "pictures " find --type pic
check "Česká " scan Č
check "--description " scan --d
check "Česká " update Č
check "--force " update --forc
check "csv " update --format=c
check "name name+size name+size+date " dupes --key name
check "name+size+date " dupes --key=name+size+
check "content " dupes --key=co
check "Česká " coverage Č
check "Česká " coverage Alfa --against=Č
check "Česká " dupes --catalog=Č
check "Léto\\ 2020 " export L
check "qdirstat " export --format=q
check "--name " import --n
check " " find -l ""
# An option that takes its value after "=" is completed without the blank after it.
nospace=; complete_line find --form >/dev/null; [ -n "$nospace" ] || fail "--format= is followed by a blank"
nospace=; complete_line find --cou >/dev/null; [ -z "$nospace" ] || fail "--count is not followed by a blank"

[ "$failures" -eq 0 ] && echo "completion: subcommands, options and catalog names"
exit $((failures > 0))
