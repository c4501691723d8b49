// Duplicates across a shelf: which files of four small catalogs group together under each key.
#include "catalog/duplicates.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::Lines;

// Equals queryOf's default minimum of 1u << 20, so the groups expected at this size also show that
// the minimum is inclusive.
const std::string kMiB = "1048576";

// The defaults leave out the 10-byte small.txt, filter no names, and drop a group whose copies all
// lie in one catalog.
catalog::DuplicateQuery queryOf(catalog::DuplicateKey key, std::uint32_t minSize = 1u << 20, std::string pattern = "",
                                bool betweenCatalogsOnly = true) {
  catalog::DuplicateQuery query;
  query.key = key;
  query.minSize = minSize;
  query.pattern = std::move(pattern);
  query.betweenCatalogsOnly = betweenCatalogsOnly;
  return query;
}
// 5 GiB is 5368709120 bytes; less 4294967296 that leaves 1073741824, so a catalog cannot tell the
// two sizes apart.
const std::string kGiB = "1073741824";  // and the size line of a 5 GiB file: the low 32 bits

// Four catalogs and an unreadable one (a directory under a catalog's name) in the middle.
class DuplicatesTest : public ::testing::Test {
 protected:
  // In each catalog the first two lines are the header, and every {""} closes the innermost open
  // listing. In A the first one closes Dir and the second the root, so one twice.bin lies in Dir
  // and the other beside it.
  void SetUp() override {
    write("A", concat({{"a", "a"},
                       fileEntry("Fotka.jpg", kMiB, "1.1.2000"),
                       fileEntry("Žluťoučký kůň.avi", kGiB, "2.2.2002"),
                       fileEntry("small.txt", "10", "1.1.2000"),
                       dirEntry("Dir"),
                       fileEntry("twice.bin", kMiB, "3.3.2003"),
                       {""},
                       fileEntry("twice.bin", kMiB, "3.3.2003"),
                       {""}}));
    write("B", concat({{"b", "b"},
                       dirEntry("Záloha"),
                       fileEntry("FOTKA.JPG", kMiB, "1.1.2000"),
                       fileEntry("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.avi", kGiB, "9.9.2009"),  // Windows-1250
                       {""},
                       fileEntry("small.txt", "10", "1.1.2000"),
                       {""}}));
    fixture::makeDir(m_tmp / "broken.cd");
    write("C", concat({{"c", "c"},
                       fileEntry("other.jpg", kMiB, "1.1.2000"),
                       fileEntry("Fotka.jpg", "2097152", "1.1.2000"),
                       {""}}));
    write("D", concat({{"d", "d"}, {""}}));
    // Opened before the chdir, because afterwards "." would already be the temporary directory.
    // The change of directory lets find() name the catalogs without a path.
    m_previous = ::open(".", O_RDONLY | O_DIRECTORY);
    fixture::check(::chdir(m_tmp.path().c_str()) == 0, "chdir");
  }
  void TearDown() override {
    // Members are destroyed after TearDown, so the process has left the directory before m_tmp
    // goes.
    fixture::check(::fchdir(m_previous) == 0, "fchdir");
    ::close(m_previous);
  }

  void write(const std::string &name, const Lines &lines) { testsupport::writeCatalog(m_tmp / (name + ".cd"), lines); }

  // Each group as "size: catalog/path+name, ..." in the result's order.
  static std::vector<std::string> describe(const catalog::DuplicateResult &result) {
    // Indexed by a copy's catalog number, so the order must stay that of the list in find().
    static const char *kNames[] = {"A", "B", "broken", "C", "D"};
    std::vector<std::string> groups;
    for (const catalog::DuplicateGroup &group : result.groups) {
      // Under the name key the sizes in a group may differ: Fotka.jpg has 1 MiB in A and 2 MiB in
      // C, and the text shows 1048576 from A.
      std::string text = std::to_string(group.copies.front()->size) + ":";
      // No separator is added between folder and name: folderOf() gives "Záloha\" with its
      // backslash, and nothing for a file in the root.
      for (const catalog::DuplicateCopy *copy : group.copies)
        text +=
            std::string(" ") + kNames[copy->catalog] + "/" + result.folderOf(*copy) + std::string(result.nameOf(*copy));
      groups.push_back(text);
    }
    return groups;
  }

  catalog::DuplicateResult find(catalog::DuplicateQuery query) {
    // A position in this list is the catalog's number in the results: broken is 2, C is 3 and D is
    // 4.
    return catalog::findDuplicates({"A", "B", "broken", "C", "D"}, query, nullptr, 3);
  }

  fixture::TempDir m_tmp;
  int m_previous = -1;
};

TEST_F(DuplicatesTest, GroupsByEachKey) {
  using Key = catalog::DuplicateKey;
  const std::string kon1250 = "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.avi";
  const struct {
    const char *name;
    catalog::DuplicateQuery query;
    std::vector<std::string> groups;
  } cases[] = {
      {"name and size: the 1 GiB and the 5 GiB file, the UTF-8 and the Windows-1250 name",
       queryOf(Key::kNameSize),
       {kGiB + ": A/Žluťoučký kůň.avi B/Záloha\\" + kon1250, kMiB + ": A/Fotka.jpg B/Záloha\\FOTKA.JPG"}},
      {"name, size and date: the dates of the two films differ",
       queryOf(Key::kNameSizeDate),
       {kMiB + ": A/Fotka.jpg B/Záloha\\FOTKA.JPG"}},
      {"size and date", queryOf(Key::kSizeDate), {kMiB + ": A/Fotka.jpg B/Záloha\\FOTKA.JPG C/other.jpg"}},
      {"name only: the group shows its first copy's size",
       queryOf(Key::kName),
       {kGiB + ": A/Žluťoučký kůň.avi B/Záloha\\" + kon1250, kMiB + ": A/Fotka.jpg B/Záloha\\FOTKA.JPG C/Fotka.jpg"}},
      {"within one catalog too",
       queryOf(Key::kNameSize, 1u << 20, "", false),
       {kGiB + ": A/Žluťoučký kůň.avi B/Záloha\\" + kon1250, kMiB + ": A/Fotka.jpg B/Záloha\\FOTKA.JPG",
        kMiB + ": A/Dir\\twice.bin A/twice.bin"}},
      {"no minimum size",
       queryOf(Key::kNameSize, 0),
       {kGiB + ": A/Žluťoučký kůň.avi B/Záloha\\" + kon1250, kMiB + ": A/Fotka.jpg B/Záloha\\FOTKA.JPG",
        "10: A/small.txt B/small.txt"}},
      {"a pattern", queryOf(Key::kNameSize, 1u << 20, "*.jpg"), {kMiB + ": A/Fotka.jpg B/Záloha\\FOTKA.JPG"}},
  };
  // The keys' own hashes; every key of one hash, so that files group by their keys alone; and
  // keys that clash in halves.
  using KeyHash = std::uint64_t (*)(std::uint64_t);
  const struct {
    const char *name;
    KeyHash hash;
  } hashes[] = {
      {"as computed", nullptr},
      {"every key clashes", [](std::uint64_t) -> std::uint64_t { return 42; }},
      {"keys clash in halves", [](std::uint64_t h) -> std::uint64_t { return h & 1; }},
  };
  for (const auto &h : hashes)
    for (auto c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", hashes " + h.name);
      c.query.keyHash = h.hash;
      const catalog::DuplicateResult result = find(c.query);
      std::vector<std::string> groups = describe(result), expected = c.groups;
      if (h.hash != nullptr) {  // groups that free as much stand in the order of their hashes
        std::sort(groups.begin(), groups.end());
        std::sort(expected.begin(), expected.end());
      }
      EXPECT_EQ(groups, expected);
      EXPECT_EQ(result.unreadableCatalogs(), std::vector<std::size_t>{2});
      EXPECT_FALSE(result.stopped);
    }
}

// Folders are kept by their parent and name, only those that hold copies: a chain of 16000
// folders costs its names once, not a path for each level.
TEST_F(DuplicatesTest, DeepFoldersKeepEachNameOnce) {
  constexpr int kDepth = 16000;
  const std::string folder = "složka";
  Lines deep = {"e", "e"};
  const auto append = [&](const Lines &lines) { deep.insert(deep.end(), lines.begin(), lines.end()); };
  for (int i = 0; i < kDepth; ++i) append(dirEntry(folder));
  append(fileEntry("copy.bin", kMiB, "1.1.2000"));
  for (int i = 0; i < kDepth / 2; ++i) deep.push_back("");
  append(fileEntry("half.bin", kMiB, "1.1.2000"));
  for (int i = 0; i <= kDepth / 2; ++i) deep.push_back("");
  write("E", deep);
  write("F", concat({{"f", "f"}, fileEntry("copy.bin", kMiB, "1.1.2000"), fileEntry("half.bin", kMiB, "1.1.2000"),
                     {""}}));
  const catalog::DuplicateResult result = catalog::findDuplicates({"E", "F"}, queryOf(catalog::DuplicateKey::kNameSize));
  ASSERT_EQ(result.groups.size(), 2u);
  std::string copyPath, halfPath;
  for (int i = 0; i < kDepth; ++i) (i < kDepth / 2 ? halfPath : copyPath) += folder + "\\";
  copyPath = halfPath + copyPath;
  for (const catalog::DuplicateGroup &group : result.groups) {
    const catalog::DuplicateCopy &inE = *group.copies.front();
    ASSERT_EQ(inE.catalog, 0u);
    EXPECT_EQ(result.folderOf(inE), result.nameOf(inE) == "copy.bin" ? copyPath : halfPath);
    EXPECT_EQ(result.folderOf(*group.copies.back()), "");
  }
  EXPECT_EQ(result.folders[0].size(), kDepth + 1u);  // the root's listing and each level once
  EXPECT_EQ(result.folderNames[0].size(), kDepth * folder.size());
}

// The table of catalogs tells which disc holds files found nowhere else.
TEST_F(DuplicatesTest, TellsWhichCatalogIsSafeToLose) {
  const catalog::DuplicateResult result = find(queryOf(catalog::DuplicateKey::kNameSize));
  ASSERT_EQ(result.catalogs.size(), 5u);
  const catalog::CatalogCoverage &a = result.catalogs[0], &b = result.catalogs[1], &c = result.catalogs[3];
  EXPECT_EQ(a.files, 4u);  // the two twice.bin, the photo, the film
  // The photo and the film, both in B. The twice.bin pair does not count, since both copies would
  // be lost with A.
  EXPECT_EQ(a.filesElsewhere, 2u);
  EXPECT_EQ(b.files, 2u);
  EXPECT_EQ(b.filesOnlyHere(), 0u);
  EXPECT_EQ(b.bytesElsewhere, (1u << 30) + (1u << 20));
  // C's Fotka.jpg shares its name with A's but not its size, so under this key it has no copy
  // elsewhere.
  EXPECT_EQ(c.filesOnlyHere(), 2u);
  EXPECT_EQ(result.filesOnce, 2u);  // other.jpg and the 2 MiB photo in C; twice.bin pairs within A
  // One copy of each group has to stay: the film frees 1 GiB and the photo 1 MiB.
  EXPECT_EQ(result.freeableBytes, (1u << 30) + (1u << 20));
  // B and D (nothing at all) first, then by the bytes only there, the unreadable catalog last.
  EXPECT_EQ(result.safestToLoseFirst(), (std::vector<std::size_t>{1, 4, 0, 3, 2}));
}

}  // namespace

namespace {

// Without the stop, A and B would give two groups under this key, the film and the photo, so the
// empty result comes from the stop alone.
TEST_F(DuplicatesTest, AStopBeforeTheFirstReadFindsNothingAndSaysSo) {
  catalog::DuplicateProgress progress;
  progress.stop = true;
  const catalog::DuplicateResult result =
      catalog::findDuplicates({"A", "B"}, queryOf(catalog::DuplicateKey::kNameSize), &progress, 2);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.groups.empty());
}

}  // namespace
