// Scanning a tree of 50000 entries with CreateCatalog, against find printing the same fields
// (size, time, mode, path) for the same tree, warm cache, in one run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "catalog/scanner.h"
#include "platform/drives.h"

extern char **environ;

namespace {

constexpr int kEntries = 50'000;

struct BenchTree {
  std::string root;     // the scanned tree
  std::string catalog;  // the catalog name (its file gets ".cd")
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
}

// find writing the same fields as the catalog to /dev/null: the floor of any walk that lstats.
int runFind(const std::string &root) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string format = "%s %T@ %M %p\n";
  std::vector<char *> argv{const_cast<char *>("find"), const_cast<char *>(root.c_str()),
                           const_cast<char *>("-printf"), format.data(), nullptr};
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

const BenchTree &benchTree() {
  static BenchTree *tree = [] {
    auto *t = new BenchTree;
    char pattern[] = "/tmp/diskarta-scan-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    t->catalog = std::string(pattern) + "/catalog";
    t->root = std::string(pattern) + "/tree";
    ::mkdir(t->root.c_str(), 0755);
    generate(*t);
    runFind(t->root);  // warm the cache
    std::atexit([] {
      const std::string command = "rm -rf '" + benchTree().root.substr(0, benchTree().root.rfind('/')) + "'";
      if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove the bench tree\n");
    });
    return t;
  }();
  return *tree;
}

void BM_Scan_By_Find(benchmark::State &state) {
  const BenchTree &tree = benchTree();
  for (auto _ : state) {
    if (runFind(tree.root) != 0) state.SkipWithError("find failed");
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_Scan_By_CreateCatalog(benchmark::State &state) {
  const BenchTree &tree = benchTree();
  platform::DriveTable drives;
  drives.map('S', tree.root, platform::kDriveFixed);
  platform::setDrives(drives);
  for (auto _ : state) catalog::CreateCatalog('S', tree.catalog, "bench", "bench");
  state.SetItemsProcessed(state.iterations() * kEntries);
  // Two header lines, four per entry, one closing line per listing.
  const int expected = 2 + 4 * kEntries + tree.directories + 1;
  if (countLines(tree.catalog + ".cd") != expected) state.SkipWithError("the catalog lost entries");
}

BENCHMARK(BM_Scan_By_Find)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scan_By_CreateCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
