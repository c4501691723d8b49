#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each one for a bounded time
# (fuzz.sh [SECONDS]; without it $DISKARTA_FUZZ_SECONDS, else 60) from a copy of its seed corpus,
# so the repository is never written to. A crash, a sanitizer finding or a broken property fails the script; the input that
# caused it is kept in build-fuzz/artifacts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-${DISKARTA_FUZZ_SECONDS:-60}}
targets=(text_reader load_catalog catalog_header settings str_to_int match_name archive_listing)
# The readers of whole catalogs spend a third of their time on inputs of up to a few MiB, so that
# the record table's limit and the reader's 256 KiB blocks are reached; the rest, on short inputs.
large_targets=" text_reader load_catalog "
large_max_len=$((4 << 20))
build="$root/build-fuzz"

CC=clang CXX=clang++ bash "$root/scripts/build.sh" build-fuzz \
  -DCMAKE_CXX_COMPILER=clang++ -DDISKARTA_BUILD_FUZZ=ON \
  -DDISKARTA_BUILD_UI=ON -DDISKARTA_BUILD_TESTS=OFF -DDISKARTA_BUILD_BENCH=OFF

work="$build/fuzz-run"
artifacts="$build/artifacts"
rm -rf "$work" "$artifacts"
mkdir -p "$work" "$artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The settings target starts the real main window: the system libraries below Qt keep what the
# sanitizer suite lets them keep, and no more.
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen

# Seeds too large to keep in the repository, made here: a catalog nested 100 000 levels deep,
# one directory per 10 bytes, never closed; a flat catalog of more entries than the record table
# holds; text whose lines end across the reader's 256 KiB blocks. Each catalog is run once at full
# size; the short fuzzing run starts from their first bytes, the long one from the whole seeds.
make_large_seeds() {
  mkdir -p "$work/large/load_catalog" "$work/large/text_reader"
  {
    printf '\r\n\r\n'
    for ((level = 0; level < 100000; ++level)); do printf 'a\r\n\r\n\r\nd\r\n'; done
  } >"$work/large/load_catalog/deep_100000.cd"
  # 80 001 entries in the root: one more than the table holds, with the end record.
  awk 'BEGIN { printf "Popis\r\nMajitel\r\n"
               for (i = 0; i <= 80000; ++i) printf "f%05d\r\n1\r\n24.12.1999 13:45:02\r\n-a--\r\n", i
               printf "\r\n" }' >"$work/large/load_catalog/flat_80001.cd"
  # A CR LF split by the first block boundary, a lone CR and a 0x1A at the second; then lines
  # longer than a block.
  local block=$((256 * 1024)) letters=ABCDEFGHIJ
  run() { head -c "$2" /dev/zero | tr '\0' "$1"; }
  { run x $((block - 1)); printf '\r\n'; run y $((block - 2)); printf '\r\032zzzzzzzzzz'; } \
    >"$work/large/text_reader/cr_lf_across_blocks"
  for ((i = 0; i < 10; ++i)); do run "${letters:i:1}" $((300000 + i)); printf '\r\n'; done \
    >"$work/large/text_reader/long_lines"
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

# One fuzzing run of a target over its working corpus: fuzz_run TARGET SECONDS MAX_LEN LOG
fuzz_run() {
  "$build/fuzz/fuzz_$1" -max_total_time="$2" -timeout=10 -max_len="$3" -rss_limit_mb=2048 \
    -dict="$root/fuzz/fuzz.dict" -artifact_prefix="$artifacts/$1-" -print_final_stats=1 \
    "$work/$1" >"$4" 2>&1
}

make_large_seeds
started=$(date +%s)
for target in "${targets[@]}"; do
  binary="$build/fuzz/fuzz_$target"
  log="$work/$target.log"
  cp -r "$root/fuzz/corpus/$target" "$work/$target"
  if [ -d "$work/large/$target" ]; then
    cp "$work/large/$target"/* "$work/$target/"
    if ! "$binary" -timeout=120 -rss_limit_mb=2048 -artifact_prefix="$artifacts/$target-" \
        "$work/large/$target"/* >"$log.large" 2>&1; then
      report_failure "$target" "$log.large"
      continue
    fi
  fi
  short=$seconds
  if [[ $large_targets == *" $target "* ]]; then short=$(( seconds - seconds / 3 )); fi
  echo "fuzz_$target: ${seconds} s"
  if ! fuzz_run "$target" "$short" 8192 "$log"; then
    report_failure "$target" "$log"
    continue
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$log" | tail -n 1 || true
  if [ "$short" -lt "$seconds" ]; then
    if fuzz_run "$target" $(( seconds - short )) "$large_max_len" "$log.long"; then
      grep -E '^stat::number_of_executed_units|^Done' "$log.long" | tail -n 1 | sed 's/^/inputs up to 4 MiB: /' || true
    else
      report_failure "$target" "$log.long"
    fi
  fi
done
echo "Total fuzzing time: $(( $(date +%s) - started )) s for ${#targets[@]} targets"

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]}"
  exit 1
fi
