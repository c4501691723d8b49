// A catalog file read again as a tree: the calls a sink gets, with the path of each entry's
// listing, and how the replay ends on whole, cut, long and stopped files.
#include "catalog/catalog_replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_writer.h"
#include "catalog/loader.h"
#include "catalog/records.h"
#include "catalog/scanner.h"
#include "platform/file_ops.h"
#include "platform/text_file.h"

#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::Lines;

// Every call as one line of text: "begin D/O", "entry PARENT|NAME|SIZE|DATE|ATTR|d", "end", "finish".
class Recorder : public catalog::TreeSink {
 public:
  explicit Recorder(std::size_t doneAfter = SIZE_MAX) : m_doneAfter(doneAfter) {}
  void begin(const catalog::TreeHeader &h) override {
    calls.push_back("begin " + std::string(h.description) + "/" + std::string(h.owner));
  }
  void entry(const catalog::TreeEntry &e) override {
    calls.push_back("entry " + std::string(e.parentPath) + "|" + std::string(e.name) + "|" + std::string(e.sizeLine) +
                    "|" + std::string(e.date) + "|" + std::string(e.attr) + (e.directory ? "|d" : ""));
    count();
  }
  void endListing() override {
    calls.push_back("end");
    count();
  }
  void finish() override { calls.push_back("finish"); }
  std::vector<std::string> calls;

 private:
  void count() {
    if (++m_records == m_doneAfter) done();
  }
  std::size_t m_doneAfter;
  std::size_t m_records = 0;
};

const Lines kTree = concat({{"popis", "já"},
                            dirEntry("A"),
                            dirEntry("B"),
                            fileEntry("c.txt"),
                            {""},
                            {""},
                            fileEntry("d.txt", "-1073741824"),
                            {""}});

const std::vector<std::string> kTreeCalls = {"begin popis/já",
                                             "entry |A|0|2.2.2002 10:00:00|d----|d",
                                             "entry A\\|B|0|2.2.2002 10:00:00|d----|d",
                                             "entry A\\B\\|c.txt|7|1.1.2000| -a--",
                                             "end",
                                             "end",
                                             "entry |d.txt|-1073741824|1.1.2000| -a--",
                                             "end",
                                             "finish"};

// Options that keep the header lines, which a replay passes over unless told.
catalog::ReplayOptions keepingHeader() {
  catalog::ReplayOptions options;
  options.headerKept = 100;
  return options;
}

class CatalogReplay : public ::testing::Test {
 protected:
  std::string write(const Lines &lines) {
    testsupport::writeCatalog(m_tmp / "x.cd", lines);
    return m_tmp / "x.cd";
  }
  fixture::TempDir m_tmp;
};

TEST_F(CatalogReplay, GivesEveryRecordWithItsListingsPath) {
  Recorder sink;
  EXPECT_EQ(catalog::replayCatalog(write(kTree), sink, keepingHeader()), catalog::ReplayEnd::kWhole);
  EXPECT_EQ(sink.calls, kTreeCalls);
}

TEST_F(CatalogReplay, LinesAfterTheRootsEndAreNotRead) {
  Lines lines = kTree;
  for (const std::string &extra : fileEntry("behind")) lines.push_back(extra);
  Recorder sink;
  EXPECT_EQ(catalog::replayCatalog(write(lines), sink, keepingHeader()), catalog::ReplayEnd::kWhole);
  EXPECT_EQ(sink.calls, kTreeCalls);
}

TEST_F(CatalogReplay, ACutFileLeavesItsListingsOpen) {
  const Lines lines = concat({{"d", "o"}, dirEntry("A"), fileEntry("x")});
  Recorder sink;
  EXPECT_EQ(catalog::replayCatalog(write(lines), sink, keepingHeader()), catalog::ReplayEnd::kCutOff);
  const std::vector<std::string> expected = {"begin d/o", "entry |A|0|2.2.2002 10:00:00|d----|d",
                                             "entry A\\|x|7|1.1.2000| -a--", "finish"};
  EXPECT_EQ(sink.calls, expected);
}

// The record limit passes as many records as a table of that many holds, and tells whether
// more followed.
TEST_F(CatalogReplay, TheRecordLimitTellsWhetherMoreFollowed) {
  const std::string file = write(kTree);
  const struct {
    std::size_t limit;
    catalog::ReplayEnd end;
  } cases[] = {{0, catalog::ReplayEnd::kRecordLimit},
               {3, catalog::ReplayEnd::kRecordLimit},
               {6, catalog::ReplayEnd::kRecordLimit},
               {7, catalog::ReplayEnd::kWhole},
               {8, catalog::ReplayEnd::kWhole}};
  for (const auto &c : cases) {
    Recorder sink;
    catalog::ReplayOptions options = keepingHeader();
    options.recordLimit = c.limit;
    EXPECT_EQ(catalog::replayCatalog(file, sink, options), c.end) << c.limit;
    const std::size_t records = std::min<std::size_t>(c.limit, 7);
    std::vector<std::string> expected(kTreeCalls.begin(), kTreeCalls.begin() + 1 + records);
    expected.push_back("finish");
    EXPECT_EQ(sink.calls, expected) << c.limit;
  }
}

TEST_F(CatalogReplay, ASinkThatIsDoneEndsIt) {
  Recorder sink(2);
  EXPECT_EQ(catalog::replayCatalog(write(kTree), sink, keepingHeader()), catalog::ReplayEnd::kStopped);
  const std::vector<std::string> expected = {kTreeCalls[0], kTreeCalls[1], kTreeCalls[2], "finish"};
  EXPECT_EQ(sink.calls, expected);
}

TEST_F(CatalogReplay, KeepGoingIsAskedAndCanStopIt) {
  Lines lines{"d", "o"};
  for (int i = 0; i < 1000; ++i)
    for (const std::string &line : fileEntry("f" + std::to_string(i))) lines.push_back(line);
  lines.push_back("");
  int asked = 0;
  catalog::ReplayOptions options;
  options.keepGoing = [&] { return ++asked < 2; };
  Recorder sink;
  EXPECT_EQ(catalog::replayCatalog(write(lines), sink, options), catalog::ReplayEnd::kStopped);
  EXPECT_EQ(asked, 2);
  EXPECT_GT(sink.calls.size(), 3u);
  EXPECT_LT(sink.calls.size(), 1000u);
}

// A name with a backslash (a file written elsewhere) cuts the path as the record table's walk
// cuts it, so that every reader shows the same paths as the loaded catalog.
TEST_F(CatalogReplay, PathsFollowTheTablesWalk) {
  const Lines lines = concat({{"d", "o"}, dirEntry("A"), dirEntry("b\\c"), {""}, fileEntry("x"), {""}, {""}});
  Recorder sink;
  catalog::replayCatalog(write(lines), sink, keepingHeader());
  EXPECT_EQ(sink.calls[4], "entry A\\b\\|x|7|1.1.2000| -a--");
}

TEST_F(CatalogReplay, AMissingFileThrows) {
  Recorder sink;
  EXPECT_THROW(catalog::replayCatalog(m_tmp / "none.cd", sink), platform::IoError);
  EXPECT_TRUE(sink.calls.empty());
}

// A catalog file written again from its replay.
void writeAgain(const std::string &from, const std::string &to) {
  platform::FileReplacement file(to);
  platform::TextWriter out(file);
  catalog::CatalogWriter writer(out);
  catalog::ReplayOptions options;
  options.headerKept = 1 << 20;
  catalog::replayCatalog(from, writer, options);
  out.close();
  file.commit();
}

// The record table a load of `file` fills, as text, field by field.
std::vector<std::string> loadedTable(const std::string &file) {
  catalog::LoadCatalog(file);
  std::vector<std::string> table;
  for (std::int32_t i = 1; i <= catalog::RecordCount; ++i) {
    const catalog::TRec &r = catalog::Records[i];
    table.push_back(r.Name.str() + "|" + r.Size.str() + "|" + r.Date.str() + "|" + r.Attr.str() + "|" +
                    std::to_string(r.Next));
  }
  return table;
}

// Every catalog of the fuzzing corpus (whole, cut, CR only, a 0x1A inside, no header, 400 deep
// ...) written again through the writer from its replay loads as the same table; a whole one
// that a scan wrote is the same file, byte for byte.
TEST_F(CatalogReplay, EveryCorpusCatalogWrittenAgainLoadsAlike) {
  int files = 0;
  for (const auto &item : std::filesystem::recursive_directory_iterator(DISKARTA_CORPUS_DIR)) {
    if (item.path().extension() != ".cd") continue;
    ++files;
    const std::string again = m_tmp / "again.cd";
    writeAgain(item.path(), again);
    EXPECT_EQ(loadedTable(again), loadedTable(item.path())) << item.path();
    if (item.path().filename() == "scanned_disc.cd") {
      EXPECT_EQ(testsupport::readFile(again), testsupport::readFile(item.path())) << item.path();
    }
  }
  EXPECT_GE(files, 10);
}

TEST_F(CatalogReplay, AScannedTreeWrittenAgainIsTheSameFile) {
  const std::string disc = m_tmp / "disc";
  fixture::makeDir(disc);
  fixture::makeDir(disc + "/Fotky z dovolené");
  testsupport::writeFile(disc + "/Fotky z dovolené/pláž.jpg", "xyz");
  testsupport::writeFile(disc + "/\x8elu\x9d.txt", "1", 0444);
  testsupport::writeFile(disc + "/.skryty", "");
  catalog::CreateFolderCatalog(disc, m_tmp / "scan", "Dovolená 2008", "já");
  writeAgain(m_tmp / "scan.cd", m_tmp / "again.cd");
  EXPECT_EQ(testsupport::readFile(m_tmp / "again.cd"), testsupport::readFile(m_tmp / "scan.cd"));
}

}  // namespace
