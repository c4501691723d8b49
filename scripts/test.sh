#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the same suite under the sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh

bash scripts/build.sh build
(cd build && ctest --output-on-failure --parallel "$(nproc)")

# The same suite under AddressSanitizer and UBSan, then a bounded fuzzing run of every reader.
bash scripts/sanitize.sh
bash scripts/fuzz.sh 60
