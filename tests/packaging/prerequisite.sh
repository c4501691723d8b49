# Sourced by the packaging tests. require TOOL... ends the test when a tool that scripts/setup.sh
# installs is missing: under CI=true, where everything setup installs must be there, as a
# failure; elsewhere as a skip (exit code 77, which ctest counts as skipped) with its reason.
require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    if [ "${CI:-}" = true ]; then
      echo "FAIL: $tool is missing; scripts/setup.sh installs it, and CI must have everything it installs"
      exit 1
    fi
    echo "SKIP: $tool is missing; scripts/setup.sh installs it"
    exit 77
  done
}
