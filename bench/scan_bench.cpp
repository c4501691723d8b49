// Scanning trees of 50000 entries and more with CreateCatalog, against find printing the same
// fields (size, time, mode, path) for the same tree, warm cache, in one run: a disc-like tree of
// short names, and a realistic one of photo, music and system folders with long Czech names.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/realistic_data.h"
#include "catalog/scanner.h"
#include "platform/drives.h"

extern char **environ;

namespace {

constexpr int kEntries = 50'000;
constexpr int kRealisticEntries = 60'000;

struct BenchTree {
  std::string root;     // the scanned tree
  std::string catalog;  // the catalog name (its file gets ".cd")
  int entries = 0;
  int directories = 0;
};

time_t fixedEpoch(int year) { return static_cast<time_t>((year - 1970) * 365.2425 * 86400); }

void createFile(const std::string &path, off_t size, time_t mtime) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::ftruncate(fd, size) != 0) std::perror(path.c_str());
  const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
  ::futimens(fd, times);
  ::close(fd);
}

// A disc-like tree: about one directory in twelve, directories nested up to eight deep, names
// of 4 to 24 characters, sizes up to some megabytes (sparse), and times scattered over a few
// days around each directory's own date, as files copied together are.
void generate(BenchTree &tree) {
  std::mt19937 random(20240601);  // fixed seed: the same tree every run
  std::uniform_int_distribution<int> nameLength(4, 24);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::uniform_int_distribution<off_t> size(0, 4 << 20);
  std::uniform_int_distribution<time_t> dirDate(fixedEpoch(1995), fixedEpoch(2023));
  std::uniform_int_distribution<time_t> spread(0, 3 * 86400);
  struct Dir {
    std::string path;
    int depth;
    time_t date;
  };
  std::vector<Dir> dirs{{tree.root, 0, dirDate(random)}};
  for (int i = 0; i < kEntries; ++i) {
    // Mostly the newest directories, so that the tree grows deep as well as wide.
    const std::size_t recent = std::min<std::size_t>(dirs.size(), 40);
    const Dir parent = dirs[dirs.size() - 1 - std::uniform_int_distribution<std::size_t>(0, recent - 1)(random)];
    std::string name;
    for (int n = nameLength(random); n > 0; --n) name.push_back(static_cast<char>(letter(random)));
    name += "_" + std::to_string(i);
    const std::string path = parent.path + "/" + name;
    if (random() % 12 == 0 && parent.depth < 8) {
      if (::mkdir(path.c_str(), 0755) != 0) std::perror(path.c_str());
      dirs.push_back({path, parent.depth + 1, dirDate(random)});
      ++tree.directories;
      continue;
    }
    createFile(path, size(random), parent.date + spread(random));
  }
  tree.entries = kEntries;
}

// The entries of a generated tree that a file system can hold: a name that comes again in the
// same folder (the generator draws photo names by time and may repeat one) is left out, with
// its subtree, so that the expected count is the count on disk.
std::vector<bench::RealisticEntry> withoutRepeatedNames(const std::vector<bench::RealisticEntry> &tree) {
  std::vector<bench::RealisticEntry> kept;
  std::vector<std::set<std::string>> names(1);
  int skipBelow = -1;  // the depth of a left-out directory while its subtree passes
  for (const bench::RealisticEntry &entry : tree) {
    if (skipBelow >= 0 && entry.depth > skipBelow) continue;
    skipBelow = -1;
    names.resize(static_cast<std::size_t>(entry.depth) + 1);
    if (!names.back().insert(entry.name).second) {
      if (entry.directory) skipBelow = entry.depth;
      continue;
    }
    kept.push_back(entry);
    if (entry.directory) names.emplace_back();
  }
  return kept;
}

void generateRealistic(BenchTree &tree) {
  const std::vector<bench::RealisticEntry> entries =
      withoutRepeatedNames(bench::realisticTreeOfEntries(kRealisticEntries));
  if (!bench::writeTree(tree.root, entries)) std::abort();
  tree.entries = static_cast<int>(entries.size());
  for (const bench::RealisticEntry &entry : entries) tree.directories += entry.directory;
}

// find writing the same fields as the catalog to /dev/null: the floor of any walk that lstats.
int runFind(const std::string &root) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string format = "%s %T@ %M %p\n";
  std::vector<char *> argv{const_cast<char *>("find"), const_cast<char *>(root.c_str()), const_cast<char *>("-printf"),
                           format.data(), nullptr};
  pid_t pid;
  const int err = posix_spawnp(&pid, "find", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int countLines(const std::string &path) {
  FILE *f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return -1;
  int lines = 0;
  for (int c; (c = std::fgetc(f)) != EOF;) lines += c == '\n';
  std::fclose(f);
  return lines;
}

// A tree made once per run in its own temporary directory, removed at exit.
BenchTree *makeTree(void (*generator)(BenchTree &)) {
  auto *t = new BenchTree;
  char pattern[] = "/tmp/diskarta-scan-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) std::abort();
  t->catalog = std::string(pattern) + "/catalog";
  t->root = std::string(pattern) + "/tree";
  ::mkdir(t->root.c_str(), 0755);
  generator(*t);
  runFind(t->root);  // warm the cache
  return t;
}

std::vector<std::string> g_scratch;

void removeScratch() {
  for (const std::string &root : g_scratch) {
    const std::string command = "rm -rf '" + root.substr(0, root.rfind('/')) + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove the bench tree\n");
  }
}

const BenchTree &treeFor(int kind) {
  static BenchTree *trees[2] = {};
  if (trees[kind] == nullptr) {
    if (g_scratch.empty()) std::atexit(removeScratch);
    trees[kind] = makeTree(kind == 0 ? generate : generateRealistic);
    g_scratch.push_back(trees[kind]->root);
  }
  return *trees[kind];
}

// Argument 0: the disc-like tree of short names; 1: the realistic tree.
void BM_Scan_By_Find(benchmark::State &state) {
  const BenchTree &tree = treeFor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (runFind(tree.root) != 0) state.SkipWithError("find failed");
  }
  state.SetItemsProcessed(state.iterations() * tree.entries);
}

void BM_Scan_By_CreateCatalog(benchmark::State &state) {
  const BenchTree &tree = treeFor(static_cast<int>(state.range(0)));
  platform::DriveTable drives;
  drives.map('S', tree.root, platform::kDriveFixed);
  platform::setDrives(drives);
  for (auto _ : state) catalog::CreateCatalog('S', tree.catalog, "bench", "bench");
  state.SetItemsProcessed(state.iterations() * tree.entries);
  // Two header lines, four per entry, one closing line per listing.
  const int expected = 2 + 4 * tree.entries + tree.directories + 1;
  if (countLines(tree.catalog + ".cd") != expected) state.SkipWithError("the catalog lost entries");
}

// Each tree's floor right before its scan, so that both see the same state of the cache.
BENCHMARK(BM_Scan_By_Find)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scan_By_CreateCatalog)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scan_By_Find)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scan_By_CreateCatalog)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
