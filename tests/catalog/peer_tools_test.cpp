// The exports read by the real tools (ncdu, gdu, qdirstat-cache-writer's format), and the round
// trip of a tree scanned by ncdu and imported against the same tree scanned by the program.
// A tool that is missing skips its test with the reason, and fails it under CI=true, where
// scripts/setup.sh has installed every one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/export_catalog.h"
#include "catalog/import_ncdu.h"
#include "catalog/scanner.h"
#include "tests/support/export_fixture.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::catalogLines;
using testsupport::readFile;
using testsupport::writeFile;

#define REQUIRE_TOOL(tool)                                                                \
  do {                                                                                    \
    if (std::system("command -v " tool " >/dev/null 2>&1") != 0) {                        \
      if (const char *ci = std::getenv("CI"); ci != nullptr && std::string(ci) == "true") \
        FAIL() << tool " is missing; scripts/setup.sh installs it, and CI must have it";  \
      GTEST_SKIP() << tool " is missing; scripts/setup.sh installs it";                   \
    }                                                                                     \
  } while (false)

// What a command printed on its standard output; its exit status must be 0.
std::string outputOf(const std::string &command) {
  std::FILE *pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "<popen failed>";
  std::string out;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << command;
  return out;
}

void replaceAll(std::string &text, const std::string &from, const std::string &to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

class PeerToolsTest : public testsupport::InTempWorkingDir {
 protected:
  void SetUp() override {
    InTempWorkingDir::SetUp();
    testsupport::writeCatalog("Fixture.cd", testsupport::exportFixtureLines());
  }
};

// ncdu reads the export and writes it back (with -e, dates kept); imported again and exported,
// that is the same file but for the root's name, and the date that the entries without one (a
// date that does not parse, or one before 1970, which ncdu cannot hold) get on the way: the
// earliest a catalog holds.
TEST_F(PeerToolsTest, NcduReadsTheExportAndWritesTheSameTreeBack) {
  REQUIRE_TOOL("ncdu");
  catalog::exportCatalogToFile("Fixture", catalog::ExportFormat::kNcdu, "ours.json", {1});
  outputOf("ncdu -e -f ours.json -o back.json");
  catalog::importNcdu("back.json", "Back", std::nullopt, "");
  catalog::exportCatalogToFile("Back", catalog::ExportFormat::kNcdu, "again.json", {1});
  std::string expected = readFile("ours.json");
  replaceAll(expected, "{\"name\":\"Fixture\"}", "{\"name\":\"Back\"}");
  for (const char *undated : {"\".hidden\",\"asize\":3,\"dsize\":3", "\"1965.txt\",\"asize\":8,\"dsize\":8",
                               "\"únor.txt\",\"asize\":4,\"dsize\":4"})
    replaceAll(expected, std::string("{\"name\":") + undated + "}",
               std::string("{\"name\":") + undated + ",\"mtime\":315532800}");
  EXPECT_EQ(readFile("again.json"), expected);
}

// A name with the byte DEL (0x7F) reaches ncdu and comes back: ncdu refuses it unescaped.
TEST_F(PeerToolsTest, NcduReadsANameWithDel) {
  REQUIRE_TOOL("ncdu");
  const std::string name = std::string("a") + '\x7F' + "b.txt";
  testsupport::writeCatalog("Del.cd", testsupport::concat({{"", ""}, testsupport::fileEntry(name), {""}}));
  catalog::exportCatalogToFile("Del", catalog::ExportFormat::kNcdu, "del.json", {1});
  outputOf("ncdu -e -f del.json -o back.json 2>&1");
  catalog::importNcdu("back.json", "Back", std::nullopt, "");
  EXPECT_EQ(catalogLines("Back.cd").at(2), name);
}

// gdu lists the root's entries with their apparent sizes (a directory's its files' and 4096
// bytes a directory, as gdu counts them) and the total.
TEST_F(PeerToolsTest, GduShowsTheSameTreeAndTotals) {
  REQUIRE_TOOL("gdu");
  catalog::exportCatalogToFile("Fixture", catalog::ExportFormat::kNcdu, "ours.json", {1});
  std::set<std::string> rows;
  std::istringstream listing(outputOf("gdu -n -a --no-prefix -f ours.json"));
  for (std::string line; std::getline(listing, line);) {
    std::istringstream words(line);
    std::string size, name;
    words >> size;
    std::getline(words >> std::ws, name);
    rows.insert(size + " " + name);
  }
  EXPECT_EQ(rows, (std::set<std::string>{"3221225472 big.iso", "40566 IO.SYS", "3 .hidden", "8 1965.txt",
                                         "4 únor.txt", "4096 /Prázdný",
                                         std::to_string(1234 + 77 + 5 + 4096) + " /Dokumenty",
                                         std::to_string(9 + 5 * 4096) + " /a"}));
  const std::string total = outputOf("gdu -n -s -a --no-prefix -f ours.json");
  EXPECT_EQ(std::stoull(total), 3221225472ull + 40566 + 3 + 8 + 4 + 1234 + 77 + 5 + 9 + 8 * 4096ull) << total;
}

// A QDirStat cache file as "path type size mtime" of each entry, paths below the first
// directory, %XX decoded; a directory's own size left out, as only a scanner knows it.
std::set<std::string> cacheEntries(const std::string &text) {
  auto decoded = [](const std::string &s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '%' && i + 2 < s.size()) {
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  };
  std::set<std::string> entries;
  std::string root, lastDir;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string type, path, size, mtime;
    if (!(fields >> type >> path >> size >> mtime) || type[0] == '#' || type[0] == '[') continue;
    path = decoded(path);
    if (type == "D") {
      if (path[0] != '/') path = lastDir + "/" + path;  // a name under the last directory
      if (root.empty()) root = path;
      lastDir = path;
      entries.insert("D " + path.substr(root.size()) + " " + mtime);
      continue;
    }
    if (path[0] != '/') path = lastDir + "/" + path;
    entries.insert(type + " " + path.substr(root.size()) + " " + size + " " + mtime);
  }
  return entries;
}

// The length of the longest line of a text.
std::size_t longestLine(const std::string &text) {
  std::size_t longest = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) longest = std::max(longest, line.size());
  return longest;
}

// qdirstat itself is a window that cannot be asked headless what it read; its cache writer
// gives the reference: our cache file of a scanned tree holds the same entries as the writer's
// of that tree, with "?" and "#" in names (which qdirstat reads as the end of a path unless
// escaped), and a chain of Czech names deep enough that a full path is longer than the 1024
// bytes a line of qdirstat holds: ours names each by its folder, and no line is that long.
TEST_F(PeerToolsTest, TheQdirstatCacheHoldsWhatQdirstatsOwnWriterWrites) {
  REQUIRE_TOOL("qdirstat-cache-writer");
  const std::string tree = m_tmp / "tree";
  fixture::makeDir(tree);
  fixture::makeDir(tree + "/Fotky 2020");
  fixture::makeDir(tree + "/Fotky 2020/prázdná");
  writeFile(tree + "/Fotky 2020/léto 100%.jpg", "12345");
  writeFile(tree + "/Příliš žluťoučký kůň.txt", "abc");
  fixture::makeSparse(tree + "/disk.img", 3ull << 30);
  fixture::makeDir(tree + "/z");
  writeFile(tree + "/after.txt", "x");
  fixture::makeDir(tree + "/otázka?#1");
  writeFile(tree + "/otázka?#1/?", "?");
  std::vector<std::string> paths = {"/Fotky 2020/prázdná", "/Fotky 2020/léto 100%.jpg", "/Fotky 2020",
                                    "/Příliš žluťoučký kůň.txt", "/disk.img", "/z", "/after.txt", "/otázka?#1",
                                    "/otázka?#1/?"};
  std::string deep;
  for (int level = 0; level < 16; ++level) {
    deep += "/úroveň " + std::to_string(level) + " s dlouhým českým jménem složky, žluťoučký kůň";
    fixture::makeDir(tree + deep);
    paths.push_back(deep);
  }
  writeFile(tree + deep + "/dno.txt", "dno");
  paths.push_back(deep + "/dno.txt");
  const std::time_t t = fixture::utc(2020, 1, 2, 3, 4, 6);  // even seconds: a catalog keeps two
  for (const std::string &path : paths) fixture::setMtime(tree + path, t);
  fixture::mapDrive('Q', tree);
  catalog::CreateCatalog('Q', "Scanned", "", "");
  catalog::exportCatalogToFile("Scanned", catalog::ExportFormat::kQdirstat, "ours.cache.gz");
  outputOf("qdirstat-cache-writer -l '" + tree + "' reference.cache");
  std::set<std::string> reference = cacheEntries(readFile("reference.cache"));
  reference.erase(reference.begin());  // the root itself: its time is not in the catalog
  const std::string cache = testsupport::unpackedContent("ours.cache.gz");
  std::set<std::string> ours = cacheEntries(cache);
  ours.erase(ours.begin());
  EXPECT_EQ(ours.size(), 7u + 2 + 16 + 1);
  EXPECT_EQ(ours, reference);
  EXPECT_GT(longestLine(readFile("reference.cache")), 1022u);
  EXPECT_LE(longestLine(cache), 1022u);
}

// A tree scanned by ncdu -e -x and imported is the catalog that the program writes of that
// tree, listing by listing; only the order of entries within a listing may differ.
TEST_F(PeerToolsTest, AnNcduScanImportsToTheCatalogOfAScan) {
  REQUIRE_TOOL("ncdu");
  const std::string tree = m_tmp / "tree";
  fixture::makeDir(tree);
  writeFile(tree + "/Příliš žluťoučký kůň.txt", "abc");
  writeFile(tree +
                "/\xE8"
                "e\x9Atina.doc",
            "Windows-1250 bytes");
  writeFile(tree + "/say \"hi\", world.txt", "5");
  writeFile(tree + "/.hidden", "h");
  writeFile(tree + "/read-only.txt", "r", 0444);
  fixture::makeSparse(tree + "/disk.img", 3ull << 30);
  fixture::makeDir(tree + "/Prázdný");
  fixture::makeDir(tree + "/.config", 0555);
  ASSERT_EQ(::mkfifo((tree + "/fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("read-only.txt", (tree + "/link").c_str()), 0);
  ASSERT_EQ(::link((tree + "/.hidden").c_str(), (tree + "/hard link").c_str()), 0);
  std::string deep = tree;
  for (int i = 0; i < 40; ++i) fixture::makeDir(deep += "/level");
  writeFile(deep + "/bottom.txt", "b");
  fixture::setMtime(tree + "/disk.img", fixture::utc(1999, 12, 24));  // a date without a time

  fixture::mapDrive('Q', tree);
  catalog::CreateCatalog('Q', "Scanned", "", "");
  outputOf("ncdu -0 -e -x -o ncdu.json '" + tree + "'");
  const catalog::NcduImport imported = catalog::importNcdu("ncdu.json", "Imported", std::nullopt, "");
  EXPECT_EQ(imported.rootName, tree);
  const testsupport::Lines scanned = catalogLines("Scanned.cd");
  const testsupport::Lines fromNcdu = catalogLines("Imported.cd");
  EXPECT_EQ(fromNcdu[0], "ncdu: " + tree);
  EXPECT_EQ(testsupport::listingsOf(fromNcdu), testsupport::listingsOf(scanned));
  EXPECT_EQ(fromNcdu.size(), scanned.size());
}

}  // namespace
