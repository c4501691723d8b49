// Copies by content: the checksums beside each catalog decide, not the names, and what exists
// on one disc only is listed exactly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/checksum_file.h"
#include "catalog/duplicates.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using Key = catalog::DuplicateKey;
using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;

constexpr std::uint64_t kGiB = 1ull << 30;

catalog::FileChecksum sum(std::string path, std::uint64_t size, std::uint8_t content) {
  catalog::FileChecksum f;
  f.path = std::move(path);
  f.size = size;
  f.digest.fill(content);
  return f;
}

catalog::FileChecksum unreadable(std::string path, std::uint64_t size) {
  catalog::FileChecksum f;
  f.path = std::move(path);
  f.size = size;
  f.readable = false;
  f.errorMessage = "Input/output error";
  return f;
}

// A: same name and size as B's but other bytes; a renamed copy; a 5 GiB film; a file whose name
// holds a line break (stored with "?"), one that could not be read and one never hashed.
// B: their counterparts. N: no checksums. X: a damaged side file.
class ContentDuplicatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::writeCatalog(m_tmp / "A.cd", concat({{"a", "a"},
                                                      fileEntry("same name.bin", "100"),
                                                      dirEntry("Fotky"),
                                                      fileEntry("IMG_0001.JPG", "200"),
                                                      {""},
                                                      dirEntry("Jiná"),
                                                      fileEntry("IMG_0001.JPG", "300"),
                                                      {""},
                                                      fileEntry("film.mkv", std::to_string(5 * kGiB % (4 * kGiB))),
                                                      fileEntry("dva?řádky.txt", "40"),
                                                      fileEntry("bad.bin", "50"),
                                                      fileEntry("never.bin", "60"),
                                                      {""}}));
    catalog::writeChecksumFile(m_tmp / "A.cd.sha256", {sum("same name.bin", 100, 1), sum("Fotky/IMG_0001.JPG", 200, 2),
                                                       sum("Jiná/IMG_0001.JPG", 300, 3), sum("film.mkv", 5 * kGiB, 4),
                                                       sum("dva\nřádky.txt", 40, 5), unreadable("bad.bin", 50)});
    testsupport::writeCatalog(m_tmp / "B.cd", concat({{"b", "b"},
                                                      fileEntry("same name.bin", "100"),
                                                      fileEntry("renamed.jpg", "300"),
                                                      fileEntry("small film.mkv", std::to_string(kGiB)),
                                                      dirEntry("Záloha"),
                                                      fileEntry("dva?řádky.txt", "40"),
                                                      fileEntry("bad.bin", "50"),
                                                      fileEntry("never.bin", "60"),
                                                      {""},
                                                      {""}}));
    catalog::writeChecksumFile(
        m_tmp / "B.cd.sha256",
        {sum("same name.bin", 100, 9), sum("renamed.jpg", 300, 3), sum("small film.mkv", kGiB, 4),
         sum("Záloha/dva\nřádky.txt", 40, 5), sum("Záloha/bad.bin", 50, 6)});
    testsupport::writeCatalog(m_tmp / "N.cd", concat({{"n", "n"}, fileEntry("same name.bin", "100"), {""}}));
    testsupport::writeCatalog(m_tmp / "X.cd", concat({{"x", "x"}, fileEntry("same name.bin", "100"), {""}}));
    testsupport::writeFile(m_tmp / "X.cd.sha256", "# diskarta sha256 1\n#= 100 0 0\nabc  same name.bin\n");
    m_previous = ::open(".", O_RDONLY | O_DIRECTORY);
    fixture::check(::chdir(m_tmp.path().c_str()) == 0, "chdir");
  }
  void TearDown() override {
    fixture::check(::fchdir(m_previous) == 0, "fchdir");
    ::close(m_previous);
  }

  static catalog::DuplicateResult find(std::uint64_t (*keyHash)(std::uint64_t) = nullptr,
                                       std::uint32_t listed = catalog::kNoCatalog) {
    catalog::DuplicateQuery query;
    query.key = Key::kContent;
    query.minSize = 0;
    query.keyHash = keyHash;
    query.listOnlyHereOf = listed;
    return catalog::findDuplicates(kScope, query, nullptr, 2);
  }

  // Each group as "size: catalog/path, ..." in the result's order.
  static std::vector<std::string> describe(const catalog::DuplicateResult &result) {
    std::vector<std::string> groups;
    for (const catalog::DuplicateGroup &group : result.groups) {
      std::string text = std::to_string(group.copies.front()->size) + ":";
      for (const catalog::DuplicateCopy *copy : group.copies)
        text += " " + kScope[copy->catalog] + "/" + result.folderOf(*copy) + std::string(result.nameOf(*copy));
      groups.push_back(text);
    }
    std::sort(groups.begin(), groups.end());
    return groups;
  }

  inline static const std::vector<std::string> kScope = {"A", "B", "N", "X"};
  fixture::TempDir m_tmp;
  int m_previous = -1;
};

TEST_F(ContentDuplicatesTest, GroupsTheSameBytesWhateverTheNames) {
  // As computed, and every key of one hash: the checksums themselves must tell the groups.
  for (std::uint64_t (*const hash)(std::uint64_t) :
       {+[](std::uint64_t h) { return h; }, +[](std::uint64_t) -> std::uint64_t { return 7; }}) {
    SCOPED_TRACE(hash(1) == 7 ? "every key clashes" : "as computed");
    const catalog::DuplicateResult result = find(hash);
    // Not a group: same name and size, other bytes; the 5 GiB film and the 1 GiB one, whose
    // size lines are the same; the unreadable and the unhashed files.
    EXPECT_EQ(describe(result), (std::vector<std::string>{"300: A/Jiná\\IMG_0001.JPG B/renamed.jpg",
                                                          "40: A/dva?řádky.txt B/Záloha\\dva?řádky.txt"}));
    EXPECT_EQ(result.catalogsNotCompared(), (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(result.catalogs[2].notCompared, "nemá kontrolní součty");
    EXPECT_NE(result.catalogs[3].notCompared.find("řádek 3"), std::string::npos) << result.catalogs[3].notCompared;
    EXPECT_TRUE(result.unreadableCatalogs().empty());
  }
}

TEST_F(ContentDuplicatesTest, TellsExactlyWhatOnlyOneDiscHolds) {
  const catalog::DuplicateResult result = find(nullptr, 0);
  const catalog::CatalogCoverage &a = result.catalogs[0], &b = result.catalogs[1];
  EXPECT_EQ(a.files, 7u);  // unreadable and unhashed files count: nothing shows a copy of them
  EXPECT_EQ(a.bytes, 100 + 200 + 300 + 5 * kGiB + 40 + 50 + 60);
  EXPECT_EQ(a.filesElsewhere, 2u);
  EXPECT_EQ(a.bytesElsewhere, 340u);
  EXPECT_EQ(b.filesOnlyHere(), 4u);
  EXPECT_EQ(b.bytesOnlyHere(), 100 + kGiB + 50 + 60);
  std::vector<std::string> onlyHere;
  for (const catalog::DuplicateCopy *copy : result.onlyHere)
    onlyHere.push_back(result.folderOf(*copy) + std::string(result.nameOf(*copy)) + " " + std::to_string(copy->size));
  EXPECT_EQ(onlyHere, (std::vector<std::string>{"same name.bin 100", "Fotky\\IMG_0001.JPG 200",
                                                "film.mkv " + std::to_string(5 * kGiB), "bad.bin 50", "never.bin 60"}));
  // B loses less than A; the catalogs not compared stand after those compared.
  EXPECT_EQ(result.safestToLoseFirst(), (std::vector<std::size_t>{1, 0, 2, 3}));
}

// A catalog that is not there is unreadable, whatever the key: not one without checksums.
TEST_F(ContentDuplicatesTest, AMissingCatalogIsUnreadable) {
  catalog::DuplicateQuery query;
  query.key = Key::kContent;
  const catalog::DuplicateResult result = catalog::findDuplicates({"A", "gone"}, query, nullptr, 2);
  EXPECT_EQ(result.unreadableCatalogs(), std::vector<std::size_t>{1});
  EXPECT_TRUE(result.catalogsNotCompared().empty());
}

TEST_F(ContentDuplicatesTest, TheMinimumSizeIsTheFullSize) {
  catalog::DuplicateQuery query;
  query.key = Key::kContent;
  query.minSize = 2 * kGiB;
  query.betweenCatalogsOnly = false;
  const catalog::DuplicateResult result = catalog::findDuplicates(kScope, query, nullptr, 2);
  EXPECT_TRUE(result.groups.empty());
  EXPECT_EQ(result.catalogs[0].files, 1u);  // the 5 GiB film alone
  EXPECT_EQ(result.catalogs[1].files, 0u);
}

}  // namespace
