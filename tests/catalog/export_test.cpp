// The exports of a catalog: each format against its golden file from one small catalog, a
// catalog deeper and larger than any table, and what a failed export leaves behind.
#include "catalog/export_catalog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "catalog/export_csv.h"
#include "catalog/export_qdirstat.h"
#include "platform/byte_stream.h"
#include "platform/io_error.h"
#include "tests/support/export_fixture.h"
#include "tests/support/tree_fixture.h"

namespace {

using catalog::ExportFormat;
using testsupport::readFile;
using testsupport::unpackedContent;
using testsupport::writeCatalog;
using testsupport::writeFile;

constexpr std::time_t kExportTime = 1798200000;

using ExportTest = testsupport::InTempWorkingDir;

TEST_F(ExportTest, EachFormatWritesItsGoldenFile) {
  writeCatalog("Fixture.cd", testsupport::exportFixtureLines());
  const struct {
    ExportFormat format;
    const char *golden;
  } cases[] = {
      {ExportFormat::kNcdu, "fixture.ncdu.json"},
      {ExportFormat::kEfu, "fixture.efu"},
      {ExportFormat::kQdirstat, "fixture.qdirstat.cache"},  // golden unpacked; the export is gzip
      {ExportFormat::kCsv, "fixture.csv"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string out = std::string("out") + catalog::exportFormatInfo(c.format).ending;
    catalog::exportCatalogToFile("Fixture", c.format, out, {kExportTime});
    const std::string written = unpackedContent(out);
    EXPECT_EQ(readFile(out).rfind("\x1F\x8B", 0) == 0, c.format == ExportFormat::kQdirstat);
    const std::string golden = std::string(DISKARTA_GOLDEN_DIR) + "/" + c.golden;
    if (std::getenv("DISKARTA_UPDATE_GOLDEN") != nullptr) writeFile(golden, written);
    EXPECT_EQ(written, readFile(golden));
  }
}

// A chain of 10000 directories and more records than the loader's table holds: written whole,
// each listing closed, on no deeper a stack than a flat catalog.
TEST_F(ExportTest, ExportsCatalogsDeeperAndLargerThanTheTable) {
  constexpr int kDepth = 10000;
  constexpr int kFiles = 90000;
  testsupport::Lines lines{"deep", ""};
  // The files in the root: at the chain's end every one would carry a path of 20000 bytes.
  for (int i = 0; i < kFiles; ++i)
    for (const std::string &line : testsupport::fileEntry("f" + std::to_string(i))) lines.push_back(line);
  for (int i = 0; i < kDepth; ++i)
    for (const std::string &line : testsupport::dirEntry("d")) lines.push_back(line);
  for (const std::string &line : testsupport::fileEntry("bottom")) lines.push_back(line);
  for (int i = 0; i <= kDepth; ++i) lines.push_back("");
  writeCatalog("Deep.cd", lines);

  catalog::exportCatalogToFile("Deep", ExportFormat::kNcdu, "deep.json", {kExportTime});
  const std::string json = readFile("deep.json");
  EXPECT_EQ(std::count(json.begin(), json.end(), '['), kDepth + 2);
  EXPECT_EQ(std::count(json.begin(), json.end(), ']'), kDepth + 2);
  EXPECT_NE(json.find("{\"name\":\"bottom\",\"asize\":7,\"dsize\":7,\"mtime\":946684800}]"), std::string::npos);
  EXPECT_NE(json.find("{\"name\":\"f89999\""), std::string::npos);

  catalog::exportCatalogToFile("Deep", ExportFormat::kCsv, "deep.csv");
  const std::string csv = readFile("deep.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + kFiles + kDepth + 1);
  catalog::exportCatalogToFile("Deep", ExportFormat::kQdirstat, "deep.cache.gz");
  const std::string cache = unpackedContent("deep.cache.gz");
  EXPECT_EQ(std::count(cache.begin(), cache.end(), '\n'), 3 + 1 + kFiles + kDepth + 1);
}

// A catalog that cannot be read leaves the target as it was, and no temporary file beside it.
TEST_F(ExportTest, AFailedExportLeavesTheOldFile) {
  writeFile("old.json", "old");
  EXPECT_THROW(catalog::exportCatalogToFile("Missing", ExportFormat::kNcdu, "old.json"), platform::IoError);
  EXPECT_EQ(readFile("old.json"), "old");
  EXPECT_EQ(fixture::filesIn(m_tmp.path()).size(), 1u);
}

// Every line of a QDirStat cache fits the 1024 bytes QDirStat reads: a deep chain is named
// folder by folder; an entry after a listing whose absolute path is too long to name is left
// out (a folder with its listing), and the entries that can be named stay.
// A file system of 64 MiB with 8 MiB free beside what the export has written.
bool eightMiBFree(int fd, platform::FileSystemRoom &room) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  room.total = 64u << 20;
  room.available = (8u << 20) - std::min<std::uint64_t>(std::uint64_t(st.st_size), 8u << 20);
  return true;
}

// An export whose paths outgrow the disk (a deep chain: each entry carries every folder above
// it) stops with "Disk full" while the disk keeps room, leaving the old file and no temporary;
// one that fits is written, although it takes more than the room kept beside a large one.
TEST_F(ExportTest, AnExportThatOutgrowsTheDiskStopsBeforeItFillsIt) {
  struct ProbeScope {
    ProbeScope() { platform::setRoomProbe(&eightMiBFree); }
    ~ProbeScope() { platform::setRoomProbe(nullptr); }
  } probe;
  testsupport::Lines deep{"deep", ""};
  constexpr int kDepth = 2000;  // about 80 MB of paths in EFU and CSV
  for (int i = 0; i < kDepth; ++i)
    for (const char *line : {"Záložní složka s dokumenty", "0", "1.1.2000 10:00:00", "d----"}) deep.push_back(line);
  deep.insert(deep.end(), kDepth + 1, "");
  writeCatalog("Deep.cd", deep);
  testsupport::Lines small{"small", ""};
  for (int i = 0; i < 20000; ++i)  // about 1 MB in every format
    for (const std::string &line : {"soubor " + std::to_string(i) + ".txt", std::string("7"), std::string("1.1.2000"),
                                   std::string(" -a--")})
      small.push_back(line);
  small.push_back("");
  writeCatalog("Small.cd", small);
  for (const ExportFormat format : {ExportFormat::kEfu, ExportFormat::kCsv}) {
    SCOPED_TRACE(catalog::exportFormatInfo(format).name);
    writeFile("out.txt", "old");
    try {
      catalog::exportCatalogToFile("Deep", format, "out.txt");
      ADD_FAILURE() << "exported";
    } catch (const platform::IoError &e) {
      EXPECT_EQ(e.code(), platform::kDiskFull);
    }
    EXPECT_EQ(readFile("out.txt"), "old");
    EXPECT_EQ(fixture::filesIn(m_tmp.path()).size(), 3u);  // the catalogs and the old file
    catalog::exportCatalogToFile("Small", format, "out.txt");
    EXPECT_GT(readFile("out.txt").size(), 700000u);
  }
}

TEST_F(ExportTest, QdirstatLinesFitWhatQdirstatReads) {
  testsupport::Lines lines{"Deep", ""};
  auto add = [&](const testsupport::Lines &entry) { lines.insert(lines.end(), entry.begin(), entry.end()); };
  for (int level = 0; level < 4; ++level) add(testsupport::dirEntry(std::string(100, '\x01') + std::to_string(level)));
  add(testsupport::dirEntry("sub"));
  lines.push_back("");
  add(testsupport::fileEntry("lost.txt"));           // in level 3, after sub's listing
  add(testsupport::dirEntry("lost"));                // and a folder there, with its listing
  add(testsupport::fileEntry("lost too.txt"));
  lines.push_back("");
  lines.insert(lines.end(), {"", ""});
  add(testsupport::fileEntry("kept.txt"));           // in level 1: its path fits
  lines.insert(lines.end(), {"", ""});
  writeCatalog("Deep.cd", lines);
  catalog::exportCatalogToFile("Deep", ExportFormat::kQdirstat, "deep.cache.gz");
  const std::string cache = unpackedContent("deep.cache.gz");
  std::size_t longest = 0;
  for (std::size_t at = 0, end; (end = cache.find('\n', at)) != std::string::npos; at = end + 1)
    longest = std::max(longest, end - at);
  EXPECT_LE(longest, 1022u);
  EXPECT_NE(cache.find("\nD sub\t"), std::string::npos);
  EXPECT_EQ(cache.find("lost"), std::string::npos);
  EXPECT_NE(cache.find("\n# 3 entries left out: "), std::string::npos);
  EXPECT_NE(cache.find("%011/kept.txt\t"), std::string::npos);
}

TEST(QdirstatEncoded, EscapesWhatQdirstatWouldMisread) {
  EXPECT_EQ(catalog::qdirstatEncoded("dir?with?backslash"), "dir%3Fwith%3Fbackslash");
  EXPECT_EQ(catalog::qdirstatEncoded("?"), "%3F");
  EXPECT_EQ(catalog::qdirstatEncoded("#1 a/b 100%"), "%231%20a%2Fb%20100%25");
  EXPECT_EQ(catalog::qdirstatEncoded("tab\there\x7F"), "tab%09here%7F");
  EXPECT_EQ(catalog::qdirstatEncoded("kůň,\"hi\"~"), "kůň,\"hi\"~");
}

TEST(HitCsvRow, ShowsAHitAsTheCatalogExportShowsAnEntry) {
  EXPECT_EQ(catalog::hitCsvRow("CD 1", "A\\\xE8\\", "[Fotky, 2000]", "<DIR>", "1.1.2000", "d----"),
            "CD 1,A/č,\"Fotky, 2000\",,2000-01-01T00:00:00,1.1.2000,d----\r\n");
  EXPECT_EQ(catalog::hitCsvRow("CD", "", "[x]", "-1073741824", "1.1.2000 1:02:03", " -a--"),
            "CD,,[x],3221225472,2000-01-01T01:02:03,1.1.2000 1:02:03, -a--\r\n");
  EXPECT_EQ(catalog::hitCsvHeader(), "catalog,path,name,size,date,date_text,attributes\r\n");
}

TEST(WindowsAttributes, SumsTheBitsOfTheLetters) {
  EXPECT_EQ(catalog::windowsAttributes("d----"), 16u);
  EXPECT_EQ(catalog::windowsAttributes(" rahs"), 1u + 32 + 2 + 4);
  EXPECT_EQ(catalog::windowsAttributes(" -a--"), 32u);
  EXPECT_EQ(catalog::windowsAttributes("    "), 0u);
}

}  // namespace
