#!/usr/bin/env bash
# Sets up, builds and starts Diskarta in the current working directory (where its catalogs live).
# Only the program is built here; the test command builds the tests and benchmarks as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target diskarta --parallel "$(nproc)"
exec "$root/build/ui/diskarta" "$@"
