#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each one for a bounded time
# (fuzz.sh [SECONDS]; without it $DISKARTA_FUZZ_SECONDS, else 60) from a copy of its seed corpus,
# so the repository is never written to. A crash, a sanitizer finding or a broken property fails the script; the input that
# caused it is kept in build-fuzz/artifacts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-${DISKARTA_FUZZ_SECONDS:-60}}
targets=(text_reader load_catalog catalog_header settings str_to_int match_name)
build="$root/build-fuzz"

CC=clang CXX=clang++ bash "$root/scripts/build.sh" build-fuzz \
  -DCMAKE_CXX_COMPILER=clang++ -DDISKARTA_BUILD_FUZZ=ON \
  -DDISKARTA_BUILD_UI=OFF -DDISKARTA_BUILD_TESTS=OFF -DDISKARTA_BUILD_BENCH=OFF

work="$build/fuzz-run"
artifacts="$build/artifacts"
rm -rf "$work" "$artifacts"
mkdir -p "$work" "$artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Seeds too large to keep in the repository, made here: a catalog nested 100 000 levels deep,
# one directory per 10 bytes, never closed. Each is run once at full size; the fuzzing run, whose
# inputs are kept short so that it stays fast, starts from its first bytes with the other seeds.
make_large_seeds() {
  mkdir -p "$work/large"
  {
    printf '\r\n\r\n'
    for ((level = 0; level < 100000; ++level)); do printf 'a\r\n\r\n\r\nd\r\n'; done
  } >"$work/large/deep_100000.cd"
}

failed=()
report_failure() {
  local target=$1 log=$2
  failed+=("$target")
  echo "fuzz_$target FAILED; the end of its log:"
  tail -n 40 "$log"
  for input in "$artifacts/$target"-*; do
    [ -e "$input" ] || continue
    echo "input $input:"
    od -A d -c "$input" | head -n 20
  done
}

make_large_seeds
started=$(date +%s)
for target in "${targets[@]}"; do
  binary="$build/fuzz/fuzz_$target"
  log="$work/$target.log"
  cp -r "$root/fuzz/corpus/$target" "$work/$target"
  if [ "$target" = load_catalog ]; then
    cp "$work/large/deep_100000.cd" "$work/$target/"
    if ! "$binary" -timeout=120 -artifact_prefix="$artifacts/$target-" "$work/large/deep_100000.cd" >"$log.large" 2>&1; then
      report_failure "$target" "$log.large"
      continue
    fi
  fi
  echo "fuzz_$target: ${seconds} s"
  if "$binary" -max_total_time="$seconds" -timeout=10 -max_len=8192 -rss_limit_mb=2048 \
      -dict="$root/fuzz/fuzz.dict" -artifact_prefix="$artifacts/$target-" -print_final_stats=1 \
      "$work/$target" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' "$log" | tail -n 1 || true
  else
    report_failure "$target" "$log"
  fi
done
echo "Total fuzzing time: $(( $(date +%s) - started )) s for ${#targets[@]} targets"

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]}"
  exit 1
fi
