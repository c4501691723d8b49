// The facts of a whole catalog, read as a stream: counts, sizes as the file keeps them, the
// largest files, picture groups, dates, and catalogs past the record table's capacity.
#include "catalog/catalog_facts.h"

#include <gtest/gtest.h>

#include <string>

#include "catalog/checksum_file.h"
#include "catalog/records.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::crlf;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::Lines;

// Fixed formats, so that the oldest and newest dates do not depend on the machine's locale.
const platform::DateParser kDates(platform::LocaleFormats{"%d.%m.%Y", "%H:%M:%S"});

// Writes the lines as x.cd and reads its facts, replacing the catalog of an earlier call. A
// checksum file left beside it in the same folder is read too, so a test that wants one writes it
// before calling this.
catalog::CatalogFacts factsOf(const fixture::TempDir &dir, const Lines &lines) {
  testsupport::writeFile(dir / "x.cd", crlf(lines));
  return catalog::describeCatalog(dir / "x.cd", kDates);
}

// Accepted are the numbers from -2147483648 to 4294967295, and a negative one has 2^32 added: -1
// becomes 4294967295. One step beyond either end gives no size, as does a line with a space or a
// letter around the number.
TEST(SizeOfLine, SignedLinesReadAsUnsigned32Bits) {
  struct Case {
    const char *line;
    std::optional<std::uint32_t> size;
  } cases[] = {{"0", 0u},
               {"7", 7u},
               {"-2147483648", 2147483648u},
               {"-1073741824", 3221225472u},
               {"4294967295", 4294967295u},
               {"-1", 4294967295u},
               {"4294967296", std::nullopt},
               {"-2147483649", std::nullopt},
               {"<DIR>", std::nullopt},
               {"", std::nullopt},
               {" 7", std::nullopt},
               {"7x", std::nullopt}};
  // An unreadable line gives nullopt and not 0, which keeps it apart from a file that really is
  // empty.
  for (const Case &c : cases) EXPECT_EQ(catalog::sizeOfLine(c.line), c.size) << c.line;
}

TEST(CatalogFacts, CountsSizesGroupsAndDates) {
  fixture::TempDir dir;
  // The size "nic" and the date "nedatováno" of d.bin cannot be read. The file still counts among
  // the five, adds nothing to the bytes, and is told of in unreadableSizes and undatedEntries.
  const catalog::CatalogFacts facts = factsOf(dir, concat({{"Popis", "Majitel"},
                                                           fileEntry("a.txt", "10", "3.3.2003"),
                                                           fileEntry("b.jpg", "-1073741824", "1.1.1999 10:00:00"),
                                                           dirEntry("FOTO", "2.2.2002 10:00:00"),
                                                           fileEntry("c.JPG", "5", "5.5.2005"),
                                                           fileEntry("d.bin", "nic", "nedatováno"),
                                                           {""},
                                                           fileEntry("e.mp3", "1", "4.4.2004"),
                                                           {""}}));
  EXPECT_EQ(facts.description, "Popis");
  EXPECT_EQ(facts.owner, "Majitel");
  EXPECT_EQ(facts.files, 5u);
  EXPECT_EQ(facts.directories, 1u);
  EXPECT_EQ(facts.totalBytes, 10u + 3221225472u + 5u + 1u);
  EXPECT_EQ(facts.unreadableSizes, 1u);
  EXPECT_TRUE(facts.complete);
  // The list holds d.bin as well, although its size is unreadable; the four files checked below
  // come before it.
  ASSERT_EQ(facts.largest.size(), 5u);
  EXPECT_EQ(facts.largest[0].name, "b.jpg");
  EXPECT_EQ(facts.largest[0].path, "");
  EXPECT_EQ(facts.largest[1].name, "a.txt");
  EXPECT_EQ(facts.largest[2].name, "c.JPG");
  // The path of an entry is its folder with a backslash at the end, and it is empty in the root.
  EXPECT_EQ(facts.largest[2].path, "FOTO\\");
  EXPECT_EQ(facts.largest[2].date, "5.5.2005");
  EXPECT_EQ(facts.largest[3].name, "e.mp3");  // in the root again after FOTO's end
  EXPECT_EQ(facts.largest[3].path, "");
  // documents, pictures, sound, other
  EXPECT_EQ(facts.groups[1].files, 1u);
  // Both b.jpg and c.JPG are in this group, so the case of an ending makes no difference.
  EXPECT_EQ(facts.groups[2].files, 2u);
  EXPECT_EQ(facts.groups[2].bytes, 3221225472u + 5u);
  EXPECT_EQ(facts.groups[6].files, 1u);
  EXPECT_EQ(facts.groups[catalog::kOtherGroup].files, 1u);
  // Both are optional and are dereferenced below, so the test has to stop here if either is
  // missing.
  ASSERT_TRUE(facts.oldest && facts.newest);
  EXPECT_EQ(facts.oldest->date, "1.1.1999 10:00:00");
  EXPECT_EQ(facts.newest->date, "5.5.2005");
  EXPECT_EQ(facts.undatedEntries, 1u);
}

TEST(CatalogFacts, LargestKeepsTwentyInFileOrderOnTies) {
  fixture::TempDir dir;
  Lines lines = {"", ""};
  for (int i = 0; i < 30; ++i) {
    // The files f0 to f24 share the size 100, while f25 to f29 have 25 to 29 and are too small for
    // the list. There are more equal files than places, so the earliest must win and keep their
    // order.
    const Lines entry = fileEntry("f" + std::to_string(i), i < 25 ? "100" : std::to_string(i));
    lines.insert(lines.end(), entry.begin(), entry.end());
  }
  lines.push_back("");
  const catalog::CatalogFacts facts = factsOf(dir, lines);
  ASSERT_EQ(facts.largest.size(), catalog::kLargestKept);
  for (std::size_t i = 0; i < facts.largest.size(); ++i) EXPECT_EQ(facts.largest[i].name, "f" + std::to_string(i));
}

TEST(CatalogFacts, DamagedAndEmptyCatalogs) {
  fixture::TempDir dir;
  // Neither A nor the root is closed by an empty line. What was read still counts, and complete
  // tells that the end is missing.
  const catalog::CatalogFacts cut = factsOf(dir, concat({{"", ""}, dirEntry("A"), fileEntry("a.txt")}));
  EXPECT_EQ(cut.files, 1u);
  EXPECT_EQ(cut.directories, 1u);
  EXPECT_FALSE(cut.complete);
  // With no lines at all there is no entry to take a date from and no end of the root, so the
  // catalog is not complete either.
  const catalog::CatalogFacts empty = factsOf(dir, {});
  EXPECT_EQ(empty.files + empty.directories, 0u);
  EXPECT_FALSE(empty.oldest);
  EXPECT_FALSE(empty.complete);
}

TEST(CatalogFacts, ReadsPastTheRecordTable) {
  fixture::TempDir dir;
  Lines lines = {"", ""};
  const int files = catalog::kRecordCapacity + 5000;
  for (int i = 0; i < files; ++i) {
    // The last file alone has the size 999. Finding it at the head of the largest shows that
    // reading went on to the final entry, well past the capacity.
    const Lines entry = fileEntry("f.txt", i == files - 1 ? "999" : "1");
    lines.insert(lines.end(), entry.begin(), entry.end());
  }
  lines.push_back("");
  const catalog::CatalogFacts facts = factsOf(dir, lines);
  EXPECT_EQ(facts.files, std::uint64_t(files));
  EXPECT_TRUE(facts.complete);
  EXPECT_EQ(facts.largest.front().size, 999u);
}

TEST(CatalogFacts, MissingFileThrows) {
  EXPECT_THROW(catalog::describeCatalog("/nonexistent/x.cd", kDates), platform::IoError);
}

}  // namespace

namespace {

// Where the checksums beside the catalog hold a file's full size, the facts use it; a file they
// do not hold keeps its size line, and the note on 4 GiB then still stands.
TEST(CatalogFacts, FullSizesFromTheChecksums) {
  // Makes one checksum record. The digest is left unset, as the facts here need the path and the
  // size.
  const auto sum = [](const char *path, std::uint64_t size, bool readable = true) {
    catalog::FileChecksum f;
    f.path = path;
    f.size = size;
    f.readable = readable;
    return f;
  };
  // The size lines hold what 32 bits can: 5 GiB leaves 1 GiB, which is 1073741824, and 4 GiB
  // leaves 0.
  const Lines tree = concat({{"p", "m"},
                             fileEntry("film.mkv", "1073741824"),  // 5 GiB: the low 32 bits
                             dirEntry("Záloha"),
                             fileEntry("obraz.iso", "0"),  // 4 GiB
                             fileEntry("vadný.bin", "-1"),
                             {""},
                             {""}});
  fixture::TempDir dir;
  // The checksum paths join folder and name with a slash, while the facts give the folder with a
  // backslash; the two have to be matched for a size to be found. The record of vadný.bin is
  // marked unreadable, yet its size is used.
  catalog::writeChecksumFile(dir / "x.cd.sha256", {sum("film.mkv", 5ull << 30), sum("Záloha/obraz.iso", 4ull << 30),
                                                   sum("Záloha/vadný.bin", 6ull << 30, false)});
  catalog::CatalogFacts facts = factsOf(dir, tree);
  // 5 + 4 + 6 GiB, and no file falls back on its size line.
  EXPECT_EQ(facts.totalBytes, 15ull << 30);
  EXPECT_EQ(facts.filesWithoutFullSize, 0u);
  ASSERT_EQ(facts.largest.size(), 3u);
  EXPECT_EQ(facts.largest[0].name, "vadný.bin");
  EXPECT_EQ(facts.largest[0].size, 6ull << 30);
  EXPECT_EQ(facts.largest[2].name, "obraz.iso");

  catalog::writeChecksumFile(dir / "x.cd.sha256", {sum("film.mkv", 5ull << 30)});
  facts = factsOf(dir, tree);
  // Now film.mkv alone has a full size. The other two count by their size lines, 0 and 4294967295,
  // and are the two without a full size.
  EXPECT_EQ(facts.totalBytes, (5ull << 30) + 0 + 0xFFFFFFFFull);
  EXPECT_EQ(facts.filesWithoutFullSize, 2u);

  // A damaged side file gives no sizes; the catalog's facts are read all the same.
  testsupport::writeFile(dir / "x.cd.sha256", "# diskarta sha256 1\n#= 1 2\n");
  facts = factsOf(dir, tree);
  // All three files are back to their size lines: 1073741824, 0 and 4294967295.
  EXPECT_EQ(facts.totalBytes, 1073741824ull + 0xFFFFFFFFull);
  EXPECT_EQ(facts.filesWithoutFullSize, 3u);
}

}  // namespace
