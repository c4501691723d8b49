# Sourced by the scripts that run several long steps: stage NAME COMMAND... runs one step and
# says how long it took, so that a slow step shows in every log.
stage() {
  local name=$1 started=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - started)) s"
}
