// Trees that a disc's author, another platform or a broken medium can leave behind: each scan
// ends without an error, and loading its catalog gives back exactly the entries the tree holds,
// with CR, LF, 0x1A and the backslash of a name read back as "?". And a catalog folder holding a
// fifo or a device under a catalog's name: reading it neither hangs nor exhausts memory.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <set>

#include "catalog/loader.h"
#include "catalog/records.h"
#include "catalog/scanner.h"
#include "catalog/shelf.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

// Names that disappear from their directory right before their lstat, after the directory has
// been read: a moment that no test could otherwise time.
std::set<std::string> g_vanishing;

using StatAt = int (*)(int, const char *, struct stat *, int);

int vanishThenStat(int dirFd, const char *name, struct stat *st, int flags, StatAt next) {
  if (!g_vanishing.empty() && g_vanishing.erase(name) != 0) {
    if (::unlinkat(dirFd, name, 0) != 0) ::unlinkat(dirFd, name, AT_REMOVEDIR);
  }
  return next(dirFd, name, st, flags);
}

}  // namespace

// This test program's own fstatat, which the scanner's lstat of every entry calls, so that an
// entry of g_vanishing is removed at exactly that moment. Both names of the call are defined,
// whichever the headers pick; each passes on to the C library's own.
extern "C" int fstatat(int dirFd, const char *name, struct stat *st, int flags) noexcept {
  static const auto next = reinterpret_cast<StatAt>(::dlsym(RTLD_NEXT, "fstatat"));
  return vanishThenStat(dirFd, name, st, flags, next);
}
extern "C" int fstatat64(int dirFd, const char *name, struct stat64 *st, int flags) noexcept {
  static const auto next = reinterpret_cast<StatAt>(::dlsym(RTLD_NEXT, "fstatat64"));
  return vanishThenStat(dirFd, name, reinterpret_cast<struct stat *>(st), flags, next);
}

namespace {

using catalog::RecordCount;
using catalog::Records;

// A scan that takes longer than this is taken to hang (it waits on a fifo, or walks a loop).
constexpr unsigned kScanSeconds = 300;

// A name as a catalog keeps it: the bytes that would break its lines or its paths become "?".
std::string stored(std::string name) {
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n' || c == '\x1a' || c == '\\'; }, '?');
  return name;
}

// A tree of listings: node 0 is the root listing, every other node one entry, with the name,
// size and attribute texts that its record must have. Kept flat, so that a tree 10 000 levels
// deep is built, compared and freed without recursion.
class Listing {
 public:
  Listing() : m_nodes(1) {}

  int add(int parent, const std::string &name, const std::string &size, const std::string &attr) {
    m_nodes.push_back({parent, name + '\n' + size + '\n' + attr, {}});
    const int node = static_cast<int>(m_nodes.size()) - 1;
    m_nodes[parent].children.push_back(node);
    return node;
  }
  // "" when both hold the same entries in every listing, whatever their order; otherwise the
  // first listing that differs, with what each side holds there.
  friend std::string differences(const Listing &want, const Listing &got) {
    std::vector<std::pair<int, int>> pending{{0, 0}};
    while (!pending.empty()) {
      const auto [w, g] = pending.back();
      pending.pop_back();
      const std::vector<int> wantChildren = want.sortedChildren(w), gotChildren = got.sortedChildren(g);
      if (want.keysOf(wantChildren) != got.keysOf(gotChildren))
        return "listing of " + want.pathOf(w) + "\n  tree:    " + want.shown(wantChildren) +
               "\n  catalog: " + got.shown(gotChildren);
      for (std::size_t i = 0; i < wantChildren.size(); ++i) pending.emplace_back(wantChildren[i], gotChildren[i]);
    }
    return {};
  }

 private:
  struct Node {
    int parent;
    std::string key;  // name, size and attribute lines, joined by LF, which no stored name holds
    std::vector<int> children;
  };

  std::vector<int> sortedChildren(int node) const {
    std::vector<int> children = m_nodes[node].children;
    std::sort(children.begin(), children.end(), [&](int a, int b) { return m_nodes[a].key < m_nodes[b].key; });
    return children;
  }
  std::vector<std::string> keysOf(const std::vector<int> &nodes) const {
    std::vector<std::string> keys;
    for (const int n : nodes) keys.push_back(m_nodes[n].key);
    return keys;
  }
  std::string shown(const std::vector<int> &nodes) const {
    std::string text = std::to_string(nodes.size()) + " entries:";
    for (std::string key : keysOf(nodes)) {
      std::replace(key.begin(), key.end(), '\n', '|');
      text += " {" + key + "}";
    }
    return text;
  }
  // The path of a listing by its innermost names, for a message.
  std::string pathOf(int node) const {
    std::string path;
    for (int depth = 0; node != 0; node = m_nodes[node].parent, ++depth) {
      if (depth == 8) path = "...\\" + path;
      if (depth < 8) path = m_nodes[node].key.substr(0, m_nodes[node].key.find('\n')) + "\\" + path;
    }
    return path.empty() ? "the root" : path;
  }

  std::vector<Node> m_nodes;
};

// The entries of the loaded table as a Listing; `complete` tells whether the root's end record
// closes the table, as it does for every catalog that a scan finished.
Listing loadedListing(bool &complete) {
  Listing loaded;
  std::vector<int> open{0};
  for (std::int32_t i = 1; i <= RecordCount && !open.empty(); ++i) {
    const catalog::TRec &r = Records[i];
    if (catalog::isEndRecord(r)) {
      open.pop_back();
      complete = open.empty() && i == RecordCount;
      continue;
    }
    const int node = loaded.add(open.back(), r.Name, r.Size.str(), r.Attr.str());
    if (catalog::isDirectory(r)) open.push_back(node);
  }
  complete = complete && open.empty();
  return loaded;
}

class HostileTreeTest : public ::testing::Test {
 protected:
  HostileTreeTest() {
    fixture::makeDir(tree());
    fixture::makeDir(m_tmp / "out", 0777);  // a child running as nobody writes the catalog here
    fixture::mapDrive('H', tree());
  }

  std::string tree() const { return m_tmp / "tree"; }
  std::string catalogName() const { return m_tmp / "out/catalog"; }
  std::string catalogFile() const { return catalogName() + ".cd"; }
  std::string pathOf(int node) const { return m_paths.at(node); }

  // Entries made on disk and added to the expected listing; `parent` is a directory node.
  int dir(int parent, const std::string &name, const std::string &attr = "d----") {
    fixture::makeDir(child(parent, name));
    return expect(parent, "[" + stored(name) + "]", "<DIR>", attr, name);
  }
  int file(int parent, const std::string &name, const std::string &content = "") {
    testsupport::writeFile(child(parent, name), content);
    return expect(parent, stored(name), std::to_string(content.size()), " -a--", name);
  }
  int link(int parent, const std::string &name, const std::string &target) {
    fixture::check(::symlink(target.c_str(), child(parent, name).c_str()) == 0, "symlink " + name);
    return expect(parent, stored(name), std::to_string(target.size()), " -a--", name);
  }
  int fifo(int parent, const std::string &name) {
    fixture::check(::mkfifo(child(parent, name).c_str(), 0644) == 0, "mkfifo " + name);
    return expect(parent, stored(name), "0", " -a-s", name);
  }
  int socketFile(int parent, const std::string &name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = child(parent, name);
    fixture::check(path.size() < sizeof address.sun_path, "socket path fits");
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    fixture::check(fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0, "bind " + path);
    ::close(fd);
    return expect(parent, stored(name), "0", " -a-s", name);
  }
  // An entry on disk that the scan cannot see (inside a directory it may not open).
  void unseenFile(int parent, const std::string &name) { testsupport::writeFile(child(parent, name), "x"); }

  // Scans the tree into the catalog in a child (as nobody when asked and run as root), which
  // dies when the scan hangs; `prepare` runs in the child first. Returns "scanned", the IoError, or why the child could
  // not run.
  std::string scan(fixture::ChildSetup setup = {}, const std::function<void()> &prepare = {}) {
    const fixture::ChildOutcome outcome = fixture::runInChild(setup, [&] {
      if (prepare) prepare();
      ::alarm(kScanSeconds);
      catalog::CreateCatalog('H', catalogName(), "Nepřátelský strom", "Test");
      return std::string("scanned") + (g_vanishing.empty() ? "" : ", an entry did not vanish");
    });
    return outcome.skipped.empty() ? outcome.report : "skipped: " + outcome.skipped;
  }

  // Loads the catalog and compares it with the tree, listing by listing.
  void expectCatalogHoldsTheTree() {
    const catalog::LoadOutcome loaded = catalog::LoadCatalog(catalogFile());
    EXPECT_FALSE(loaded.truncated);
    bool complete = false;
    const Listing got = loadedListing(complete);
    EXPECT_TRUE(complete) << "the table ends with the root's end record";
    EXPECT_EQ(differences(m_want, got), "");
  }

  fixture::TempDir m_tmp;
  fixture::ScopedEnv m_zone{"TZ", "UTC0"};
  Listing m_want;

 private:
  std::string child(int parent, const std::string &name) const { return pathOf(parent) + "/" + name; }
  int expect(int parent, const std::string &name, const std::string &size, const std::string &attr,
             const std::string &diskName) {
    const int node = m_want.add(parent, name, size, attr);
    m_paths[node] = child(parent, diskName);
    return node;
  }

  std::map<int, std::string> m_paths{{0, tree()}};
};

constexpr int kRoot = 0;

TEST_F(HostileTreeTest, UnreadableDirectoriesAreEmptyListingsAndTheRestStays) {
  file(kRoot, "before.txt", "1234");
  const int locked = dir(kRoot, "locked", "dr---");  // neither listed nor entered
  unseenFile(locked, "secret.txt");
  const int listOnly = dir(kRoot, "list-only", "dr---");  // listed, but no entry examined:
  unseenFile(listOnly, "a.txt");                          // an empty listing, no made-up data
  fixture::makeDir(pathOf(listOnly) + "/sub");
  unseenFile(kRoot, "list-only/sub/inner.txt");
  const int searchOnly = dir(kRoot, "search-only", "dr---");  // entered, but not listed
  unseenFile(searchOnly, "x.txt");
  file(kRoot, "after.txt", "56");
  fixture::check(::chmod(pathOf(locked).c_str(), 0000) == 0 && ::chmod(pathOf(listOnly).c_str(), 0444) == 0 &&
                     ::chmod(pathOf(searchOnly).c_str(), 0111) == 0,
                 "chmod");

  const std::string outcome = scan({.asNobody = true});
  if (outcome.starts_with("skipped")) GTEST_SKIP() << "permission bits do not stop root: " << outcome;
  ASSERT_EQ(outcome, "scanned");
  expectCatalogHoldsTheTree();
}

// Whether the scanning user may both list and search a directory of this mode, made by the
// test's user: a child of root scans as nobody (the "other" bits), any other user as the owner.
bool walkable(mode_t mode) { return ::geteuid() == 0 ? (mode & 05) == 05 : (mode & 0500) == 0500; }

// Every mode of a directory, beside siblings with subtrees of their own, at the root and in a
// parent 17 levels down (below the levels whose directories stay open, so that parent is
// closed while a child is walked and must be found again): the directory is walked whole or
// is an empty listing, and its siblings and their subtrees are always complete.
TEST_F(HostileTreeTest, NoDirectoryModeChangesWhatItsSiblingsHold) {
  constexpr mode_t kModes[] = {0000, 0111, 0333, 0444, 0555, 0666, 0004};
  std::vector<std::pair<std::string, mode_t>> locks;
  auto sibling = [&](int parent, const std::string &name) {
    const int node = dir(parent, name);
    file(node, "x.txt", "xx");
    file(dir(node, "sub"), "y.txt", "y");
  };
  int parent = kRoot;
  for (int depth = 0; depth <= 17; ++depth) {
    if (depth == 0 || depth == 17) {
      for (const mode_t mode : kModes) {
        char name[16];
        std::snprintf(name, sizeof name, "%04o", static_cast<unsigned>(mode));
        sibling(parent, std::string("before-") + name);
        const int locked = dir(parent, std::string("mode-") + name, (mode & 0200) != 0 ? "d----" : "dr---");
        if (walkable(mode)) {
          file(locked, "inner.txt", "abc");
          file(dir(locked, "sub"), "deep.txt", "d");
        } else {
          unseenFile(locked, "inner.txt");
          fixture::makeDir(pathOf(locked) + "/sub");
          testsupport::writeFile(pathOf(locked) + "/sub/deep.txt", "d");
        }
        locks.emplace_back(pathOf(locked), mode);
        sibling(parent, std::string("after-") + name);
      }
    }
    if (depth < 17) parent = dir(parent, "level" + std::to_string(depth));
  }
  for (const auto &[path, mode] : locks) fixture::check(::chmod(path.c_str(), mode) == 0, "chmod " + path);

  const std::string outcome = scan({.asNobody = true});
  if (outcome.starts_with("skipped")) GTEST_SKIP() << "permission bits do not stop root: " << outcome;
  ASSERT_EQ(outcome, "scanned");
  expectCatalogHoldsTheTree();
}

// One generated tree with every obstacle at once: a deep chain with siblings, directories that
// cannot be read or searched near the root and deep down, a read-only and a writable mount,
// and a bind mount of an ancestor. Scanned by a user whom permission bits stop.
TEST_F(HostileTreeTest, GeneratedTreeWithEveryObstacleLoadsBack) {
  std::vector<std::pair<std::string, mode_t>> locks;
  std::vector<std::string> readOnlyMounts, writableMounts, ancestorBinds;
  int parent = kRoot;
  for (int depth = 0; depth < 40; ++depth) {
    file(parent, "soubor-" + std::to_string(depth) + ".txt", std::string(static_cast<std::size_t>(depth), 'z'));
    if (depth % 10 == 0) {
      for (const mode_t mode : {0000, 0111, 0444}) {
        const std::string name = "zamčeno-" + std::to_string(mode);
        const int locked = dir(parent, name, (mode & 0200) != 0 ? "d----" : "dr---");
        unseenFile(locked, "tajné.txt");
        locks.emplace_back(pathOf(locked), mode);
      }
      readOnlyMounts.push_back(pathOf(dir(parent, "cd-" + std::to_string(depth), "dr---")));
      writableMounts.push_back(pathOf(dir(parent, "usb-" + std::to_string(depth))));
      if (depth > 0) ancestorBinds.push_back(pathOf(dir(parent, "zpět-" + std::to_string(depth))));
    }
    parent = dir(parent, "úroveň-" + std::to_string(depth));
  }
  file(parent, "nejhlubší.txt", "konec");
  for (const auto &[path, mode] : locks) fixture::check(::chmod(path.c_str(), mode) == 0, "chmod " + path);

  const std::string outcome = scan({.privateMounts = true}, [&] {
    for (const std::string &path : readOnlyMounts) fixture::mountOrSkip("tmpfs", path, "tmpfs", MS_RDONLY);
    for (const std::string &path : writableMounts) {
      fixture::mountOrSkip("tmpfs", path, "tmpfs", 0);
      testsupport::writeFile(path + "/unseen.txt", "u");
    }
    for (const std::string &path : ancestorBinds) fixture::mountOrSkip(tree().c_str(), path, nullptr, MS_BIND);
    fixture::becomeUnprivileged();
  });
  if (outcome.starts_with("skipped")) GTEST_SKIP() << outcome;
  ASSERT_EQ(outcome, "scanned");
  expectCatalogHoldsTheTree();
}

TEST_F(HostileTreeTest, EntriesThatVanishBeforeTheirLstatAreLeftOut) {
  file(kRoot, "keep.txt", "k");
  testsupport::writeFile(tree() + "/gone.txt", "g");
  fixture::makeDir(tree() + "/gone-dir");
  const int kept = dir(kRoot, "kept-dir");
  file(kept, "inside.txt");
  testsupport::writeFile(pathOf(kept) + "/gone-too.txt", "");
  g_vanishing = {"gone.txt", "gone-dir", "gone-too.txt"};
  const std::string outcome = scan();
  g_vanishing.clear();

  ASSERT_EQ(outcome, "scanned");
  expectCatalogHoldsTheTree();
}

TEST_F(HostileTreeTest, LongNamesAndNamesOfEveryByte) {
  file(kRoot, std::string(255, 'x'), "abc");
  const int longDir = dir(kRoot, std::string(255, 'y'));
  file(longDir, std::string(255, 'z'));
  std::string everyByte;
  for (int b = 1; b <= 0xFF; ++b) {
    if (b == '/') continue;
    everyByte.push_back(static_cast<char>(b));
    file(kRoot, "n" + std::string(1, static_cast<char>(b)) + "n", std::string(1, static_cast<char>(b)));
  }
  ASSERT_EQ(everyByte.size(), 254u);
  file(kRoot, everyByte, everyByte);
  // A directory whose name would end its line, end the file and split its path.
  const int strange = dir(kRoot,
                          "a\r\nb\\c\x1a"
                          "d");
  file(strange, "inner");
  const int dotted = dir(strange, "...", "d--h-");  // a leading dot hides it
  file(dotted, "[x]");

  ASSERT_EQ(scan(), "scanned");
  expectCatalogHoldsTheTree();
}

TEST_F(HostileTreeTest, LinksFifosAndSocketsAreEntriesThatAreNeverOpened) {
  link(kRoot, "loop-a", "loop-b");
  link(kRoot, "loop-b", "loop-a");
  link(kRoot, "self", "self");
  link(kRoot, "root", "/");
  link(kRoot, "dangling", "nowhere/at/all");
  const int sub = dir(kRoot, "sub");
  file(sub, "in-sub.txt", "s");
  link(kRoot, "sub-link", "sub");
  link(sub, "up", "..");
  fifo(kRoot, "fifo");
  socketFile(kRoot, "socket");

  ASSERT_EQ(scan(), "scanned");  // a fifo opened for reading would wait for a writer forever
  expectCatalogHoldsTheTree();
}

TEST_F(HostileTreeTest, TenThousandLevelsDeep) {
  constexpr int kDepth = 10000;
  // Built relative to each parent: the whole path is far longer than PATH_MAX.
  int fd = ::open(tree().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int node = kRoot;
  for (int level = 0; level < kDepth; ++level) {
    fixture::check(::mkdirat(fd, "d", 0755) == 0, "mkdirat");
    const int below = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fixture::check(below >= 0, "open level " + std::to_string(level));
    fd = below;
    node = m_want.add(node, "[d]", "<DIR>", "d----");
  }
  const int leaf = ::openat(fd, "leaf.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  fixture::check(leaf >= 0, "create leaf.txt");
  ::close(leaf);
  ::close(fd);
  m_want.add(node, "leaf.txt", "0", " -a--");

  ASSERT_EQ(scan(), "scanned");
  expectCatalogHoldsTheTree();
  EXPECT_EQ(RecordCount, 2 * kDepth + 2) << "an entry and an end record per level, the leaf, the root's end";
}

TEST_F(HostileTreeTest, HundredThousandEntriesInOneDirectory) {
  constexpr int kEntries = 100000;
  std::set<std::string> names;
  const int fd = ::open(tree().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < kEntries; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%06d", i);
    const int f = ::openat(fd, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    fixture::check(f >= 0, std::string("create ") + name);
    ::close(f);
    names.insert(name);
  }
  ::close(fd);

  ASSERT_EQ(scan(), "scanned");
  // The file holds every entry; the table, which holds 80000 records, keeps the first 80000 of
  // them in the file's order and says that it was cut short.
  const std::vector<std::string> lines = testsupport::catalogLines(catalogFile());
  ASSERT_EQ(lines.size(), 2u + 4u * kEntries + 1u);
  std::set<std::string> written;
  for (std::size_t i = 2; i + 4 <= lines.size(); i += 4) written.insert(lines[i]);
  EXPECT_TRUE(written == names) << "every entry is written once";
  EXPECT_EQ(lines.back(), "");

  EXPECT_TRUE(catalog::LoadCatalog(catalogFile()).truncated);
  ASSERT_EQ(RecordCount, catalog::kRecordCapacity);
  int mismatches = 0;
  for (std::int32_t i = 1; i <= RecordCount; ++i) {
    const std::size_t line = 2 + 4 * static_cast<std::size_t>(i - 1);
    const catalog::TRec &r = Records[i];
    mismatches += !(r.Name == lines[line] && r.Size == lines[line + 1] && r.Attr == lines[line + 3] && r.Next == i + 1);
  }
  EXPECT_EQ(mismatches, 0) << "records that differ from their entry in the file";
}

TEST_F(HostileTreeTest, CatalogNamedByALinkToDevFullIsRefused) {
  // A catalog is replaced whole, and a device cannot be: refused before the walk, small tree or
  // large.
  for (const int files : {3, 20000}) {
    SCOPED_TRACE(std::to_string(files) + " files");
    fixture::TempDir tmp;
    const std::string drive = tmp / "drive";
    fixture::makeDir(drive);
    for (int i = 0; i < files; ++i) testsupport::writeFile(drive + "/file-" + std::to_string(i) + ".txt", "");
    const std::string name = tmp / "full";
    fixture::check(::symlink("/dev/full", (name + ".cd").c_str()) == 0, "symlink");
    fixture::mapDrive('F', drive);
    const fixture::ChildOutcome outcome = fixture::runInChild({}, [&] {
      ::alarm(kScanSeconds);
      catalog::CreateCatalog('F', name, "a", "b");
      return std::string("scanned");
    });
    EXPECT_EQ(outcome.report, "IoError 5 File access denied");
    struct stat st;
    ASSERT_EQ(::lstat((name + ".cd").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is never replaced";
  }
}

// A catalog folder may hold a fifo, or a link to a device, under a catalog's name. Read as text,
// a fifo waits for a writer that never comes and /dev/zero is one endless line: the shelf would
// hang at start-up, or the program run out of memory. Only files are read; anything else is
// refused at once.
TEST(HostileCatalogFolder, FifosAndDevicesAreNeverReadAsText) {
  fixture::TempDir tmp;
  fixture::check(::mkfifo((tmp / "fifo").c_str(), 0644) == 0, "mkfifo");
  for (const std::string &target : {tmp / "fifo", std::string("/dev/zero"), std::string("/dev/full")}) {
    SCOPED_TRACE(target);
    const std::string name = tmp / "x.cd";
    ::unlink(name.c_str());
    fixture::check(::symlink(target.c_str(), name.c_str()) == 0, "symlink");
    EXPECT_EQ(fixture::readInChild([&] {
                catalog::ReadCatalogHeader(name);
                return std::string("read");
              }),
              "IoError 5 File access denied");
    EXPECT_EQ(fixture::readInChild([&] {
                catalog::LoadCatalog(name);
                return std::string("loaded");
              }),
              "IoError 5 File access denied");
  }
}

}  // namespace
