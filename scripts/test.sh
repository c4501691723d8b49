#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the fuzzing, then the suite under the sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh

bash scripts/build.sh build
(cd build && ctest --output-on-failure --parallel "$(nproc)")

# A bounded fuzzing run of every reader, then the whole suite again under AddressSanitizer and UBSan.
bash scripts/fuzz.sh 60
bash scripts/sanitize.sh
