// Scanning a tree and loading the catalog gives back the tree: every entry in its listing,
// with its name, size, date and attribute letters, and every Next past its subtree.
#include <gtest/gtest.h>

#include <tuple>

#include "catalog/loader.h"
#include "catalog/records.h"
#include "catalog/scanner.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using fixture::utc;

enum class Kind { File, Dir, Sparse, Link };

// One entry of the generated tree, with the record that the catalog must give back for it.
struct Node {
  std::string path;  // below the drive, '/'-separated, the name bytes as the file system holds them
  Kind kind;
  std::string content;  // a file's bytes, or a link's text
  std::uint64_t sparseSize;
  std::time_t mtime;
  mode_t mode;
  // The record: the name as the catalog stores it (without brackets), Size, Date and Attr.
  std::string name, size, date, attr;
};

const std::time_t kT1 = utc(1999, 12, 24, 13, 45, 3);
const std::time_t kT2 = utc(2012, 6, 30, 8, 9, 10);
const std::time_t kMidnight = utc(2004, 2, 29, 0, 0, 0);
const std::time_t kAfterMidnight = utc(2004, 2, 29, 0, 0, 1);
constexpr std::uint64_t kGiB = 1ull << 30;

// Dates are those of UTC in the C locale: "%m/%d/%y" and "%H:%M:%S".
const std::vector<Node> kTree = {
    {"docs", Kind::Dir, "", 0, kT2, 0755, "docs", "<DIR>", "06/30/12 08:09:10", "d----"},
    {"docs/readme.txt", Kind::File, "hello", 0, kT1, 0644, "readme.txt", "5", "12/24/99 13:45:02", " -a--"},
    {"docs/sub", Kind::Dir, "", 0, kT1, 0755, "sub", "<DIR>", "12/24/99 13:45:02", "d----"},
    {"docs/sub/deeper", Kind::Dir, "", 0, kMidnight, 0755, "deeper", "<DIR>", "02/29/04", "d----"},
    {"docs/sub/deeper/note.txt", Kind::File, "n", 0, kT2, 0644, "note.txt", "1", "06/30/12 08:09:10", " -a--"},
    {"empty", Kind::Dir, "", 0, kT2, 0755, "empty", "<DIR>", "06/30/12 08:09:10", "d----"},
    {"locked", Kind::Dir, "", 0, kT2, 0000, "locked", "<DIR>", "06/30/12 08:09:10", "dr---"},
    {"locked/secret.txt", Kind::File, "s", 0, kT2, 0644, "", "", "", ""},  // not readable: not listed
    {".hidden", Kind::File, "", 0, kT2, 0644, ".hidden", "0", "06/30/12 08:09:10", " -ah-"},
    {"readonly.txt", Kind::File, "ro", 0, kT2, 0444, "readonly.txt", "2", "06/30/12 08:09:10", " ra--"},
    {"with blanks  .txt", Kind::File, "", 0, kT2, 0644, "with blanks  .txt", "0", "06/30/12 08:09:10", " -a--"},
    {"[brackets]", Kind::Dir, "", 0, kT2, 0755, "[brackets]", "<DIR>", "06/30/12 08:09:10", "d----"},
    {"[brackets]/in [x].txt", Kind::File, "", 0, kT2, 0644, "in [x].txt", "0", "06/30/12 08:09:10", " -a--"},
    {"Žluťoučký kůň.txt", Kind::File, "", 0, kT2, 0644, "Žluťoučký kůň.txt", "0", "06/30/12 08:09:10", " -a--"},
    {"\x8elu\x9dou\xe8k\xfd k\xf9\xf2.txt", Kind::File, "", 0, kT2, 0644, "\x8elu\x9dou\xe8k\xfd k\xf9\xf2.txt", "0",
     "06/30/12 08:09:10", " -a--"},  // the same name in Windows-1250 bytes
    {"back\\slash.txt", Kind::File, "", 0, kT2, 0644, "back?slash.txt", "0", "06/30/12 08:09:10", " -a--"},
    {"cr\rname", Kind::File, "", 0, kT2, 0644, "cr?name", "0", "06/30/12 08:09:10", " -a--"},
    {"lf\nname", Kind::File, "", 0, kT2, 0644, "lf?name", "0", "06/30/12 08:09:10", " -a--"},
    {"a\\b", Kind::Dir, "", 0, kT2, 0755, "a?b", "<DIR>", "06/30/12 08:09:10", "d----"},
    {"a\\b/child.txt", Kind::File, "", 0, kT2, 0644, "child.txt", "0", "06/30/12 08:09:10", " -a--"},
    {"sparse-2g", Kind::Sparse, "", 2 * kGiB, kT2, 0644, "sparse-2g", "-2147483648", "06/30/12 08:09:10", " -a--"},
    {"sparse-3g", Kind::Sparse, "", 3 * kGiB, kT2, 0644, "sparse-3g", "-1073741824", "06/30/12 08:09:10", " -a--"},
    {"sparse-4g", Kind::Sparse, "", 4 * kGiB, kT2, 0644, "sparse-4g", "0", "06/30/12 08:09:10", " -a--"},
    {"sparse-4g5", Kind::Sparse, "", 4 * kGiB + 5, kT2, 0644, "sparse-4g5", "5", "06/30/12 08:09:10", " -a--"},
    {"odd-second", Kind::File, "", 0, kT1, 0644, "odd-second", "0", "12/24/99 13:45:02", " -a--"},
    {"midnight", Kind::File, "", 0, kMidnight, 0644, "midnight", "0", "02/29/04", " -a--"},
    {"after-midnight", Kind::File, "", 0, kAfterMidnight, 0644, "after-midnight", "0", "02/29/04", " -a--"},
    {"link", Kind::Link, "readonly.txt", 0, kT1, 0777, "link", "12", "12/24/99 13:45:02", " -a--"},
};

void build(const std::string &root) {
  for (const Node &n : kTree) {
    const std::string path = root + "/" + n.path;
    switch (n.kind) {
      case Kind::Dir:
        fixture::makeDir(path, 0755);
        break;
      case Kind::File:
        testsupport::writeFile(path, n.content, n.mode);
        break;
      case Kind::Sparse:
        fixture::makeSparse(path, n.sparseSize);
        break;
      case Kind::Link:
        fixture::check(::symlink(n.content.c_str(), path.c_str()) == 0, "symlink " + path);
        break;
    }
  }
  // Times and directory modes last: creating an entry changes its directory's time.
  for (const Node &n : kTree) fixture::setMtime(root + "/" + n.path, n.mtime);
  for (const Node &n : kTree)
    if (n.kind == Kind::Dir) fixture::check(::chmod((root + "/" + n.path).c_str(), n.mode) == 0, "chmod");
}

using Record = std::tuple<std::string, std::string, std::string, std::string>;  // Name, Size, Date, Attr
using Listings = std::map<std::string, std::vector<Record>>;                    // by catalog path

// The listings that the catalog must hold: each node in the listing of its parent's catalog path.
Listings expectedListings() {
  std::map<std::string, std::string> catalogPathOf{{"", ""}};  // raw directory path -> catalog path
  Listings listings{{"", {}}};
  for (const Node &n : kTree) {
    if (n.name.empty()) continue;
    const std::size_t slash = n.path.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : n.path.substr(0, slash);
    const std::string &listing = catalogPathOf.at(parent);
    const bool dir = n.kind == Kind::Dir;
    listings[listing].emplace_back(dir ? "[" + n.name + "]" : n.name, n.size, n.date, n.attr);
    if (!dir) continue;
    catalogPathOf[n.path] = listing + n.name + "\\";
    listings[catalogPathOf[n.path]];
  }
  for (auto &[path, records] : listings) std::sort(records.begin(), records.end());
  return listings;
}

// The listings of the loaded table, walked by its end records; checks Next on the way.
Listings loadedListings() {
  Listings listings{{"", {}}};
  std::vector<std::pair<std::string, std::int32_t>> open;  // enclosing path and directory record
  std::string path;
  for (std::int32_t i = 1; i <= catalog::RecordCount; ++i) {
    const catalog::TRec &r = catalog::Records[i];
    if (catalog::isEndRecord(r)) {
      EXPECT_EQ(r.Attr.view(), "    ") << i;
      if (open.empty()) {
        EXPECT_EQ(i, catalog::RecordCount) << "the root's end record is the last";
        break;
      }
      EXPECT_EQ(catalog::Records[open.back().second].Next, i + 1) << r.Name;
      path = open.back().first;
      open.pop_back();
      continue;
    }
    listings[path].emplace_back(r.Name, r.Size.str(), r.Date.str(), r.Attr.str());
    if (!catalog::isDirectory(r)) {
      EXPECT_EQ(r.Next, i + 1) << r.Name;
      continue;
    }
    open.emplace_back(path, i);
    path += r.Name.substr(1, r.Name.size() - 2) + "\\";
    listings[path];
  }
  EXPECT_TRUE(open.empty()) << "listings left open";
  for (auto &[p, records] : listings) std::sort(records.begin(), records.end());
  return listings;
}

std::string show(const Listings &listings) {
  std::string text;
  for (const auto &[path, records] : listings) {
    text += "[" + path + "]\n";
    for (const auto &[name, size, date, attr] : records)
      text += "  " + name + " | " + size + " | " + date + " | " + attr + "\n";
  }
  return text;
}

TEST(RoundTrip, ScanThenLoadGivesBackTheTree) {
  fixture::ScopedEnv zone("TZ", "UTC0");
  fixture::ScopedEnv locale("LC_ALL", "C");
  fixture::TempDir tmp;
  const std::string drive = tmp / "drive";
  fixture::makeDir(drive);
  build(drive);
  fixture::mapDrive('R', drive);
  const std::string catalogName = tmp / "disc";

  // Scanned as nobody, for whom "locked" cannot be read, as on a disc with a damaged directory.
  const fixture::ChildOutcome outcome = fixture::runInChild({.asNobody = true}, [&] {
    catalog::CreateCatalog('R', catalogName, "Můj disk", "Jana");
    return std::string("scanned");
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  ASSERT_EQ(outcome.report, "scanned");

  const catalog::LoadOutcome loaded = catalog::LoadCatalog(catalogName + ".cd");
  EXPECT_FALSE(loaded.truncated);
  const Listings expected = expectedListings();
  std::size_t entries = 0;
  for (const auto &[path, records] : expected) entries += records.size();
  EXPECT_EQ(catalog::RecordCount, static_cast<std::int32_t>(entries + expected.size()))
      << "one record per entry and one end record per listing";
  const Listings got = loadedListings();
  EXPECT_TRUE(got == expected) << "loaded:\n" << show(got) << "expected:\n" << show(expected);
}

}  // namespace
