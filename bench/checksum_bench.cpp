// Hashing a realistic disc's files for their checksums on a tmpfs (the CPU-bound case), with one
// hashing thread and with four, against sha256sum over the same files in the same order (the
// floor), and cat over them (reading alone). The tree: photo, music and system folders with Czech
// and Windows-1250 names, 1 GiB of real (pseudo-random) bytes in files of realistic sizes.
// On a real block device (the cold-cache case) see bench/checksum_disk_bench.sh.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/realistic_data.h"
#include "catalog/checksum_scan.h"
#include "catalog/content_hasher.h"

extern char **environ;

namespace {

constexpr std::int64_t kTotalBytes = std::int64_t{1} << 30;

struct HashTree {
  std::string dir;                       // holds the tree and the list of its files
  std::vector<catalog::DiscFile> files;  // as a scan finds them
  std::int64_t bytes = 0;
};

// Fills a file with `size` pseudo-random bytes.
void fill(const std::string &path, std::int64_t size, std::mt19937_64 &random) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  std::vector<std::uint64_t> block(1 << 14);
  while (size > 0) {
    for (auto &word : block) word = random();
    const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(size, block.size() * 8));
    if (::write(fd, block.data(), chunk) != static_cast<ssize_t>(chunk)) std::abort();
    size -= static_cast<std::int64_t>(chunk);
  }
  ::close(fd);
}

HashTree *makeTree() {
  auto *tree = new HashTree;
  char pattern[] = "/dev/shm/diskarta-checksum-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) std::abort();
  tree->dir = pattern;
  const std::string root = tree->dir + "/disc";
  ::mkdir(root.c_str(), 0755);
  std::vector<bench::RealisticEntry> entries = bench::realisticTreeOfEntries(6000);
  // The realistic sizes, scaled so that the whole comes to kTotalBytes.
  std::int64_t planned = 0;
  for (const auto &e : entries) planned += e.size;
  for (auto &e : entries) e.size = static_cast<std::int64_t>(static_cast<double>(e.size) * kTotalBytes / planned);
  if (!bench::writeTree(root, entries)) std::abort();
  catalog::DiscFileCollector collector;
  platform::walkTree(root, collector);
  std::mt19937_64 random(20240601);
  std::string list;
  for (catalog::DiscFile &file : collector.files()) {
    fill(file.placed.path, static_cast<std::int64_t>(file.size), random);
    tree->bytes += static_cast<std::int64_t>(file.size);
    list += file.placed.path + '\0';
  }
  tree->files = std::move(collector.files());
  FILE *out = std::fopen((tree->dir + "/list").c_str(), "wb");
  std::fwrite(list.data(), 1, list.size(), out);
  std::fclose(out);
  return tree;
}

HashTree *g_tree = nullptr;

void removeTree() {
  if (std::system(("rm -rf '" + g_tree->dir + "'").c_str()) != 0) std::fprintf(stderr, "could not remove the tree\n");
}

// Made once per run in its own directory, removed at exit.
const HashTree &tree() {
  if (g_tree == nullptr) {
    g_tree = makeTree();
    std::atexit(removeTree);
  }
  return *g_tree;
}

// `tool` over every file of the tree, its output thrown away.
int runOverFiles(const char *tool) {
  const std::string list = tree().dir + "/list";
  std::vector<char *> argv = {const_cast<char *>("xargs"), const_cast<char *>("-0"), const_cast<char *>("-a"),
                              const_cast<char *>(list.c_str()), const_cast<char *>(tool), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int err = posix_spawnp(&pid, "xargs", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Checksums_Sha256sum(benchmark::State &state) {
  for (auto _ : state)
    if (runOverFiles("sha256sum") != 0) state.SkipWithError("sha256sum failed");
  state.SetBytesProcessed(state.iterations() * tree().bytes);
}

void BM_Checksums_Cat(benchmark::State &state) {
  for (auto _ : state)
    if (runOverFiles("cat") != 0) state.SkipWithError("cat failed");
  state.SetBytesProcessed(state.iterations() * tree().bytes);
}

// Argument: the hashing threads.
void BM_Checksums_HashDiscFiles(benchmark::State &state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    bool cancelled = false;
    const auto sums = catalog::hashDiscFiles(tree().files, threads, nullptr, cancelled);
    if (sums.size() != tree().files.size()) state.SkipWithError("files left out");
  }
  state.SetBytesProcessed(state.iterations() * tree().bytes);
}

BENCHMARK(BM_Checksums_Sha256sum)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_Checksums_Cat)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_Checksums_HashDiscFiles)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
