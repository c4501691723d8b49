#!/bin/sh
# expect_leak.sh PROGRAM MODE FUNCTION: runs the planted-leak program under the suite's
# sanitizer options. With FUNCTION, LeakSanitizer must report a leak whose stack names it; without,
# the program must end cleanly with no report.
program=$1 mode=$2 function=$3
output=$("$program" "$mode" 2>&1)
status=$?
if [ -n "$function" ]; then
  if [ "$status" -ne 0 ] && printf '%s\n' "$output" | grep -q 'ERROR: LeakSanitizer: detected memory leaks' &&
     printf '%s\n' "$output" | grep -q "$function"; then
    echo "the leak planted in $function is reported"
    exit 0
  fi
  printf '%s\n' "$output"
  echo "FAILED: the leak planted in $function went unreported (exit status $status)"
  exit 1
fi
if [ "$status" -eq 0 ] && ! printf '%s\n' "$output" | grep -q 'Sanitizer'; then
  echo "a window that leaks nothing passes"
  exit 0
fi
printf '%s\n' "$output"
echo "FAILED: a window that leaks nothing was reported (exit status $status)"
exit 1
