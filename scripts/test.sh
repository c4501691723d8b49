#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the fuzzing, then the suite under the sanitizers.
# DISKARTA_FUZZ_SECONDS sets the fuzzing time of each target (60 s by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/stage.sh

stage setup bash scripts/setup.sh
# The tests and benchmarks on, whatever an earlier run command left in the build's cache.
stage build bash scripts/build.sh build -DDISKARTA_BUILD_TESTS=ON -DDISKARTA_BUILD_BENCH=ON
stage tests bash -c 'cd build && ctest --output-on-failure --parallel "$(nproc)"'

# A bounded fuzzing run of every reader, then the whole suite again under AddressSanitizer and UBSan.
stage fuzzing bash scripts/fuzz.sh
stage sanitizers bash scripts/sanitize.sh
