#!/usr/bin/env bash
# Sets up, builds and starts Diskarta in the current working directory (where its catalogs live).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" build
exec "$root/build/ui/diskarta" "$@"
