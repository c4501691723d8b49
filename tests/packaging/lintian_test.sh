#!/usr/bin/env bash
# Runs lintian, the check Debian runs on every package, on the .deb that deb_test.sh made:
#   lintian_test.sh DEB_DIR
# Any error or warning fails; every tag it reports, informational ones included, is printed.
set -uo pipefail
source "$(dirname "$0")/prerequisite.sh"
require lintian
debs=("$1"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb in $1"; exit 1; }
lintian --fail-on error,warning --display-info --pedantic --no-cfg "${debs[0]}"; rc=$?
[ "$rc" -eq 0 ] && echo "lintian: $(basename "${debs[0]}") has no error and no warning"
exit "$rc"
