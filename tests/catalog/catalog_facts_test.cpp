// The facts of a catalog: counts, bytes, the largest files in order, the picture groups, the
// oldest and newest dates, and a catalog larger than the table read whole.
#include "catalog/catalog_facts.h"

#include <gtest/gtest.h>

#include "catalog/images.h"
#include "catalog/records.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::Lines;

platform::DateParser czechDates() { return platform::DateParser(platform::LocaleFormats{"%d.%m.%Y", "%H:%M:%S"}); }

TEST(CatalogFacts, CountsLargestGroupsAndDates) {
  fixture::TempDir dir;
  testsupport::writeCatalog(dir / "a.cd", concat({{"popis", "majitel"},
                                                  dirEntry("Fotky", "3.3.2003"),
                                                  fileEntry("a.jpg", "300", "5.5.2005 10:00:00"),
                                                  fileEntry("b.jpg", "-2147483648", "1.1.1999"),
                                                  dirEntry("Vnořená", "3.3.2003"),
                                                  fileEntry("c.mp3", "50", "2.2.2002"),
                                                  {""},
                                                  {""},
                                                  fileEntry("readme.xyz", "7", "nesmysl"),
                                                  {""}}));
  const catalog::CatalogFacts facts = catalog::readCatalogFacts(dir / "a.cd", czechDates(), 3);
  EXPECT_EQ(facts.description, "popis");
  EXPECT_EQ(facts.files, 4u);
  EXPECT_EQ(facts.directories, 2u);
  EXPECT_EQ(facts.bytes, 300u + 2147483648u + 50u + 7u);
  ASSERT_EQ(facts.largest.size(), 3u);
  EXPECT_EQ(facts.largest[0].path, "Fotky/b.jpg");
  EXPECT_EQ(facts.largest[1].path, "Fotky/a.jpg");
  EXPECT_EQ(facts.largest[2].path, "Fotky/Vnořená/c.mp3");
  EXPECT_EQ(facts.oldestDate, "1.1.1999");
  EXPECT_EQ(facts.newestDate, "5.5.2005 10:00:00");
  std::uint64_t groupedFiles = 0;
  for (const catalog::CatalogFacts::Group &g : facts.groups) {
    groupedFiles += g.files;
    if (g.image == catalog::kImagePictures) EXPECT_EQ(g.bytes, 300u + 2147483648u);
    if (g.image == catalog::kImageSound) EXPECT_EQ(g.files, 1u);
    if (g.image == catalog::kImageFile) EXPECT_EQ(g.files, 1u);
  }
  EXPECT_EQ(groupedFiles, facts.files);
  EXPECT_EQ(facts.groups.back().image, catalog::kImageFile);
}

TEST(CatalogFacts, ACatalogLargerThanTheTableIsDescribedWhole) {
  fixture::TempDir dir;
  Lines lines = {"p", "m"};
  const int files = catalog::kRecordCapacity + 10;
  for (int i = 0; i < files; ++i) {
    const Lines entry = fileEntry("f" + std::to_string(i), std::to_string(i));
    lines.insert(lines.end(), entry.begin(), entry.end());
  }
  lines.push_back("");
  testsupport::writeCatalog(dir / "big.cd", lines);
  const catalog::CatalogFacts facts = catalog::readCatalogFacts(dir / "big.cd", czechDates());
  EXPECT_EQ(facts.files, std::uint64_t(files));
  ASSERT_EQ(facts.largest.size(), catalog::kLargestFilesTold);
  EXPECT_EQ(facts.largest.front().path, "f" + std::to_string(files - 1));
  EXPECT_EQ(facts.largest.back().size, std::uint32_t(files - 20));
}

}  // namespace
