#!/usr/bin/env bash
# Hashing and verifying a realistic 2 GB disc on a real block device, the page cache dropped
# before each run: diskarta-cli scan --checksums and verify against cat of the same files in the
# walk's order (the floor), and the walk of a --checksums scan against a plain scan's.
# Run as root (loop mount, drop_caches): bench/checksum_disk_bench.sh build/cli/diskarta-cli [RUNS]
set -euo pipefail
cli=$(realpath "$1")
runs=${2:-3}
[ "$(id -u)" -eq 0 ] || { echo "needs root: a loop mount and drop_caches" >&2; exit 2; }
if [ -z "${IN_OWN_NAMESPACE:-}" ]; then
  exec env IN_OWN_NAMESPACE=1 unshare -m --propagation private "$0" "$@"
fi
work=$(mktemp -d /var/tmp/diskarta-disk-bench-XXXXXX)
trap 'umount "$work/mnt" 2>/dev/null; rm -rf "$work"' EXIT
truncate -s 3G "$work/disc.img"
mkfs.ext4 -q -F "$work/disc.img"
mkdir "$work/mnt" "$work/shelf"
mount -o loop "$work/disc.img" "$work/mnt"
# Photo, music and document folders five or six deep, names of 30 to 80 bytes with Czech letters
# in UTF-8 and some in Windows-1250, sizes as such files have, 2 GB of random bytes in all.
python3 - "$work/mnt" <<'PY'
import os, random, sys
root = sys.argv[1]
rnd = random.Random(20240601)
words = ["dovolená", "Šumava", "fotky", "léto", "Žluťoučký", "kůň", "účetnictví", "smlouvy", "koncert",
         "rodina", "výlet", "Krkonoše", "písničky", "záloha", "přednáška", "dokumenty", "Třeboň", "zimní"]
def name(lo, hi, ext=""):
    n = ""
    while len(n.encode()) < lo:
        n += rnd.choice(words) + rnd.choice([" ", "_", "-", " "])
    n = n.encode()[:hi - len(ext)].decode("utf-8", "ignore").strip() + ext
    b = n.encode()
    if rnd.random() < 0.05:  # one name in twenty in Windows-1250
        b = n.encode("cp1250", "replace")
    return b
kinds = [(".jpg", 1_500_000, 6_000_000), (".mp3", 3_000_000, 9_000_000), (".pdf", 20_000, 400_000),
         (".txt", 200, 20_000)]
total, goal = 0, 2_000_000_000
while total < goal:
    depth = rnd.randint(5, 6)
    d = root.encode()
    for _ in range(depth):
        d = os.path.join(d, name(30, 60))
    os.makedirs(d, exist_ok=True)
    for _ in range(rnd.randint(5, 30)):
        ext, lo, hi = rnd.choice(kinds)
        size = rnd.randint(lo, hi)
        with open(os.path.join(d, name(30, 80, ext)), "wb") as f:
            f.write(rnd.randbytes(size))
        total += size
PY
sync
files=$(find "$work/mnt" -type f | wc -l)
bytes=$(du -sb "$work/mnt" | cut -f1)
echo "tree: $files files, $bytes bytes"
drop() { sync; echo 3 > /proc/sys/vm/drop_caches; }
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); echo "$end - $start" | bc; }
for ((r = 1; r <= runs; r++)); do
  drop; cat_s=$(seconds sh -c "cd '$work/mnt' && find . -type f -print0 | xargs -0 cat")
  drop; plain_s=$(seconds "$cli" -C "$work/shelf" scan P "$work/mnt")
  drop; sums_s=$(seconds "$cli" -C "$work/shelf" scan --checksums S "$work/mnt")
  drop; verify_s=$(seconds "$cli" -C "$work/shelf" verify S "$work/mnt")
  drop; sha_s=$(seconds sh -c "cd '$work/mnt' && sha256sum -c --strict '$work/shelf/S.cd.sha256'")
  printf 'run %d: cat %.2f s, scan %.2f s, scan --checksums %.2f s, verify %.2f s, sha256sum -c %.2f s\n' \
    "$r" "$cat_s" "$plain_s" "$sums_s" "$verify_s" "$sha_s"
done
