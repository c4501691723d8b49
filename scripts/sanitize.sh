#!/usr/bin/env bash
# Builds the whole test suite a second time with AddressSanitizer and UBSan into build-asan and
# runs every test there. Any finding (memory error, leak, undefined behaviour) fails a test, and
# so the script. tests/lsan.supp suppresses only the few system libraries that keep memory until
# the process ends, never Qt, so a leak in any handler is reported; tests/sanitizer checks that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Set for the build too: test discovery runs every test binary once.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:hard_rss_limit_mb=4096
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0

bash "$root/scripts/build.sh" build-asan -DDISKARTA_SANITIZE=ON -DDISKARTA_BUILD_BENCH=OFF
cd "$root/build-asan"
ctest --output-on-failure --parallel "$(nproc)"
