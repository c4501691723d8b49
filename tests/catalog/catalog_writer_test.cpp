// The one writer of catalog lines: the rules for names, header texts and attribute letters, and
// the same bytes as a scan for the same entries, wherever the entries come from.
#include "catalog/catalog_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/entry_feed.h"
#include "catalog/scanner.h"
#include "platform/drives.h"
#include "platform/tree_walk.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::crlf;

TEST(StoredEntryName, Cases) {
  const struct {
    std::string name, stored;
  } cases[] = {
      {"plain.txt", "plain.txt"},
      {"a\rb\nc", "a?b?c"},
      {"\r\n", "??"},
      {"x\x1a"
       "y",
       "x?y"},
      {"dir\\sub\\", "dir?sub?"},
      {"?", "?"},
      {"Žluťoučký kůň", "Žluťoučký kůň"},                // UTF-8 bytes pass unchanged
      {"\x8elu\x9do\xe8k\xfd", "\x8elu\x9do\xe8k\xfd"},  // and so do Windows-1250 bytes
      {std::string("nul\0byte", 8), "nul?byte"},
      {"x/y", "x?y"},
      {"/", "?"},
  };
  for (const auto &c : cases) EXPECT_EQ(catalog::storedEntryName(c.name), c.stored) << c.name;
}

TEST(AttrToStr, Cases) {
  const struct {
    std::uint32_t attr;
    const char *letters;
  } cases[] = {
      {0x00, " ----"},       {0x20, " -a--"}, {0x10, "d----"}, {0x01, " r---"}, {0x02, " --h-"}, {0x04, " ---s"},
      {0x26, " -ahs"},       {0x13, "dr-h-"}, {0x3F, "drahs"}, {0x08, " ----"},  // the volume bit has no letter
      {0xFFFFFFC0, " ----"},  // nor has any bit above the archive bit
  };
  for (const auto &c : cases) EXPECT_EQ(catalog::AttrToStr(c.attr), c.letters) << c.attr;
}

TEST(StoredHeaderText, LineBreaksBecomeQuestionMarks) {
  EXPECT_EQ(catalog::storedHeaderText("a\rb\nc\x1a"
                                      "d\\e"),
            "a?b?c?d\\e");  // a backslash is no path here
  EXPECT_EQ(catalog::storedHeaderText("Žluťoučký"), "Žluťoučký");
}

// The entries of a walk, as they came, for writing them again through the writer.
struct Recorded {
  enum Kind { kEntry, kEnd } kind;
  platform::DirEntry entry;
};

class Recorder : public platform::TreeReceiver {
 public:
  void beginListing(std::string_view) override {}
  void entry(const platform::DirEntry &entry) override { calls.push_back({Recorded::kEntry, entry}); }
  void endListing() override { calls.push_back({Recorded::kEnd, {}}); }
  std::vector<Recorded> calls;
};

// Entries that come from elsewhere than a scan (an import, say) give the catalog a scan of the
// same entries gives, to the byte: names and header texts with every unsafe byte, sizes from
// 2 GiB up, read-only and hidden files, nested directories.
TEST(CatalogWriter, EntriesFromElsewhereGiveTheScannersBytes) {
  fixture::TempDir tmp;
  const std::string drive = tmp / "drive";
  fixture::makeDir(drive);
  for (const char *name : {"cr\rx", "lf\ny", "eof\x1az", "back\\slash", "Žluťoučký kůň.txt", "\x8elu\x9d.txt"})
    testsupport::writeFile(drive + "/" + name, "x");
  testsupport::writeFile(drive + "/read-only", "x", 0444);
  fixture::makeDir(drive + "/a\\b");
  fixture::makeDir(drive + "/a\\b/deeper");
  testsupport::writeFile(drive + "/a\\b/deeper/in\r\nner", "xy");
  fixture::mapDrive('Q', drive);
  const std::string description = "popis\r\nna dvou\x1a řádcích", owner = "já\\ty";
  catalog::CreateCatalog('Q', tmp / "scanned", description, owner);

  Recorder recorder;
  ASSERT_EQ(platform::walkTree(drive, recorder), platform::WalkEnd::kComplete);
  // Sizes a scan of small files cannot give: from 2 GiB up the size line is the low 32 bits.
  platform::DirEntry big = recorder.calls.front().entry;
  big.name = "big";
  big.attr = platform::kAttrArchive;
  big.size = 0x80000000u;  // 2 GiB
  catalog::writeCatalogFile(tmp / "written", description, owner, [&](catalog::TreeSink &sink) {
    catalog::EntryFeed out(sink);
    for (const Recorded &call : recorder.calls) {
      if (call.kind == Recorded::kEntry)
        out.entry(call.entry);
      else
        out.endListing();
    }
    return true;
  });
  EXPECT_EQ(testsupport::readFile(tmp / "written.cd"), testsupport::readFile(tmp / "scanned.cd"));

  catalog::writeCatalogFile(tmp / "big", "", "", [&](catalog::TreeSink &sink) {
    catalog::EntryFeed out(sink);
    out.entry(big);
    out.endListing();
    return true;
  });
  const testsupport::Lines lines = testsupport::catalogLines(tmp / "big.cd");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "big");
  EXPECT_EQ(lines[3], "-2147483648");
  EXPECT_EQ(lines[5], " -a--");
}

// A cancelled writing leaves the old catalog as it was and no other file.
TEST(CatalogWriter, ACancelLeavesTheOldCatalog) {
  fixture::TempDir tmp;
  testsupport::writeFile(tmp / "x.cd", "old\r\n");
  EXPECT_FALSE(catalog::writeCatalogFile(tmp / "x", "new", "", [](catalog::TreeSink &out) {
    out.endListing();
    return false;
  }));
  EXPECT_EQ(testsupport::readFile(tmp / "x.cd"), "old\r\n");
}

}  // namespace
