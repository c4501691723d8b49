#!/usr/bin/env bash
# Sets up, builds and starts Diskarta in the current working directory (where its catalogs live).
# Only the program is built here, with only the packages that takes; the test command installs
# the rest and builds the tests and benchmarks as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" --run
# A new build leaves the tests and benchmarks out (they need the test command's packages); one
# that the test command made keeps them.
options=()
[ -f "$root/build/CMakeCache.txt" ] || options=(-DDISKARTA_BUILD_TESTS=OFF -DDISKARTA_BUILD_BENCH=OFF)
cmake -S "$root" -B "$root/build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$root/build" --target diskarta --parallel "$(nproc)"
exec "$root/build/ui/diskarta" "$@"
