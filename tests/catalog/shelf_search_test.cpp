// A catalog read straight from its file gives the hits that searching it after opening it gives,
// and a search over a shelf gives every catalog's hits in shelf order, whatever the timing.
#include "catalog/shelf_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "catalog/loader.h"
#include "catalog/records.h"
#include "catalog/search_walk.h"
#include "platform/io_error.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using Hits = std::vector<std::string>;  // "path|name|size|date|attr", in order

std::string hitText(std::string_view path, std::string_view name, std::string_view size, std::string_view date,
                    std::string_view attr) {
  std::string text;
  for (std::string_view part : {path, name, size, date, attr}) text.append(part).push_back('|');
  return text;
}

struct TypedPattern {
  const char *utf8;
  const char *windows1250;  // nullptr: the text has no Windows-1250 form
};

// The search of the loaded catalog from its root, as the dialog runs it after the catalog has
// been opened; a catalog that cannot be opened gives none.
Hits searchAfterOpening(const std::string &file, TypedPattern typed, std::size_t limit) {
  try {
    catalog::LoadCatalog(file);
  } catch (const platform::IoError &) {
    return {};
  }
  catalog::CurrentPath.clear();
  catalog::SearchPattern pattern(typed.utf8);
  Hits hits;
  for (catalog::SearchWalk walk; walk.inRange() && hits.size() < limit; walk.advance()) {
    const catalog::TRec &r = walk.record();
    if (walk.matches(pattern))
      hits.push_back(hitText(walk.trackedPath(), r.Name, r.Size.view(), r.Date.view(), r.Attr.view()));
  }
  return hits;
}

Hits searchFile(const std::string &file, TypedPattern typed, std::size_t limit) {
  catalog::CatalogStream stream;
  catalog::SearchPattern pattern(typed.utf8);
  std::vector<catalog::FileHit> found;
  try {
    catalog::searchCatalogFile(stream, file, pattern, limit, found, [] { return true; });
  } catch (const platform::IoError &) {
    return {};
  }
  Hits hits;
  for (const catalog::FileHit &h : found)
    hits.push_back(hitText(h.trackedPath, h.name, h.size.view(), h.date.view(), h.attr.view()));
  return hits;
}

using testsupport::crlf;
using testsupport::joinLines;

// An entry's lines with texts longer than the table's fixed fields, which a hit must cut alike.
std::string entry(const std::string &name, bool directory = false) {
  return crlf({name, directory ? "0" : "123456789012345", "24.12.1999 13:45:02 odp.", directory ? "dxxxxxx" : " -a--"});
}

const std::string kHeader = crlf({"Popis", "Majitel"});
// Both encodings in one catalog, as one written on Windows and extended on Linux.
const std::string kMixed = kHeader + entry("\xC5\xBD\xC4\x8F\xC3\xA1r backup", true) +
                           entry("P\xF8ihl\xE1\x9Aky", true) + entry("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.txt") + "\r\n" +
                           entry("\xC5\xBDlut\xC3\xBD k\xC5\xAF\xC5\x88.txt") + "\r\n" + entry("[x]", true) + "\r\n" +
                           entry("P\xF8ihl\xE1\x9Aka.doc") + "\r\n";

const TypedPattern kPatterns[] = {
    {"*.*", "*.*"},
    {"[", "["},
    {"k\xC5\xAF\xC5\x88", "k\xF9\xF2"},                          // kůň
    {"*p\xC5\x99ihl*\xC3\xA1\xC5\xA1k", "*p\xF8ihl*\xE1\x9Ak"},  // *přihl*ášk
    {"TXT", "TXT"},
    {"\xE2\x82\xAC", nullptr},  // €, which Windows-1250 has, taken here as missing
    {"*", "*"},
};

std::string longName(std::size_t bytes) { return std::string(bytes, 'x') + ".txt"; }

struct FileCase {
  const char *what;
  std::string content;
};

std::vector<FileCase> fileCases() {
  std::string full = kHeader;
  // More records than the table holds: the load keeps the first 80000, the search never the last.
  // The names about the table's end are the only ones with TXT in them.
  for (int i = 0; i < catalog::kRecordCapacity + 5; ++i)
    full += entry(
        (i < catalog::kRecordCapacity - 10 ? "f" + std::to_string(i) + ".dat" : "end" + std::to_string(i) + ".txt"));
  return {
      {"both encodings", kMixed},
      {"cut right after a name line", kHeader + entry("A", true) + entry("a.txt") + "b.txt\r\n"},
      {"cut inside a subdirectory's listing", kHeader + entry("A", true) + entry("B", true) + entry("c.txt")},
      {"a 0x1A in the middle", kHeader + entry("a.txt") + "\x1A" + entry("b.txt") + "\r\n"},
      {"LF line ends only", joinLines({"Popis", "Majitel", "a.txt", "1", "d", " -a--", ""}, "\n")},
      {"CR line ends only", joinLines({"Popis", "Majitel", "a.txt", "1", "d", " -a--", ""}, "\r")},
      {"no header", entry("a.txt") + entry("b.txt") + entry("D", true) + entry("c.txt") + "\r\n\r\n"},
      {"lines after the root's end", kHeader + entry("a.txt") + "\r\n" + entry("never.txt") + "\r\n"},
      {"empty file", ""},
      {"header only", kHeader},
      {"an empty disc", kHeader + "\r\n"},
      {"names across reader blocks", kHeader + entry(longName(300000)) + entry("D", true) + entry(longName(600000)) +
                                         "\r\n" + entry("z.txt") + "\r\n"},
      {"a file of the table's size and more", full + "\r\n"},
  };
}

TEST(SearchCatalogFile, GivesTheHitsOfSearchingTheOpenedCatalog) {
  const fixture::TempDir dir;
  for (const FileCase &c : fileCases()) {
    const std::string file = dir / "case.cd";
    testsupport::writeFile(file, c.content);
    for (const TypedPattern &pattern : kPatterns) {
      for (std::size_t limit : {std::size_t(1), std::size_t(2), std::size_t(30000)}) {
        SCOPED_TRACE(std::string(c.what) + ", pattern " + pattern.utf8 + ", limit " + std::to_string(limit));
        EXPECT_EQ(searchFile(file, pattern, limit), searchAfterOpening(file, pattern, limit));
      }
    }
  }
}

// Wherever a file is cut, the stream ends as the loader does and the last record stays unexamined.
TEST(SearchCatalogFile, AgreesWithTheLoaderWhereverTheFileIsCut) {
  const fixture::TempDir dir;
  const std::string file = dir / "cut.cd";
  for (std::size_t size = 0; size <= kMixed.size(); ++size) {
    testsupport::writeFile(file, kMixed.substr(0, size));
    SCOPED_TRACE("first " + std::to_string(size) + " bytes");
    ASSERT_EQ(searchFile(file, kPatterns[0], 30000), searchAfterOpening(file, kPatterns[0], 30000));
  }
}

TEST(SearchCatalogFile, ReadsNothingItCannotOpen) {
  const fixture::TempDir dir;
  fixture::check(::mkfifo((dir / "fifo.cd").c_str(), 0644) == 0, "mkfifo");
  catalog::CatalogStream stream;
  catalog::SearchPattern pattern("*.*");
  std::vector<catalog::FileHit> hits;
  const auto always = [] { return true; };
  EXPECT_THROW(catalog::searchCatalogFile(stream, dir / "fifo.cd", pattern, 10, hits, always), platform::IoError);
  EXPECT_THROW(catalog::searchCatalogFile(stream, dir / "missing.cd", pattern, 10, hits, always), platform::IoError);
  EXPECT_TRUE(hits.empty());
}

// A shelf of small catalogs: a damaged one, an empty one, a fifo, one missing since the shelf was
// filled, both encodings, and enough copies that the workers overlap.
class ShelfSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::vector<FileCase> cases = fileCases();
    for (int copy = 0; copy < 3; ++copy) {
      for (std::size_t i = 0; i + 1 < cases.size(); ++i) {  // the 80000-record file once is enough
        const std::string name = m_dir / ("c" + std::to_string(copy) + "_" + std::to_string(i));
        testsupport::writeFile(name + ".cd", cases[i].content);
        m_names.push_back(name);
      }
      m_names.push_back(m_dir / "missing");
      m_names.push_back(m_dir / "x");
    }
    fixture::check(::mkfifo((m_dir / "x.cd").c_str(), 0644) == 0, "mkfifo");
  }

  // Every catalog searched alone, in shelf order, cut at the limit in all; and how many of the
  // catalogs it reached are unreadable.
  std::pair<Hits, std::size_t> expected(TypedPattern pattern, std::size_t limit) const {
    Hits all;
    std::size_t unreadable = 0;
    for (const std::string &name : m_names) {
      if (all.size() >= limit) break;
      const bool readable = name.find("missing") == std::string::npos && name.back() != 'x';
      unreadable += readable ? 0 : 1;
      for (const std::string &hit : searchAfterOpening(name + ".cd", pattern, limit)) all.push_back(name + "|" + hit);
    }
    if (all.size() > limit) all.resize(limit);
    return {all, unreadable};
  }

  static Hits texts(const catalog::ShelfSearch &search, const std::vector<catalog::ShelfHit> &hits) {
    Hits texts;
    for (const catalog::ShelfHit &h : hits)
      texts.push_back(search.catalogName(h.catalog) + "|" +
                      hitText(h.hit.trackedPath, h.hit.name, h.hit.size.view(), h.hit.date.view(), h.hit.attr.view()));
    return texts;
  }

  fixture::TempDir m_dir;
  std::vector<std::string> m_names;
};

TEST_F(ShelfSearchTest, GivesEveryCatalogsHitsInShelfOrderWhateverTheWorkers) {
  for (const TypedPattern &pattern : {kPatterns[0], kPatterns[2], kPatterns[6]}) {
    const std::size_t total = expected(pattern, 1'000'000).first.size();
    for (std::size_t limit : {std::size_t(1), std::size_t(3), total / 3, total / 2 + 1, total, total + 1}) {
      if (limit == 0) continue;
      const auto [hits, unreadable] = expected(pattern, limit);
      for (unsigned workers : {1u, 2u, 8u, 0u}) {
        SCOPED_TRACE(std::string("pattern ") + pattern.utf8 + ", limit " + std::to_string(limit) + ", workers " +
                     std::to_string(workers));
        catalog::ShelfSearch search(m_names, pattern.utf8, limit, workers);
        search.wait();
        std::vector<catalog::ShelfHit> found;
        const catalog::ShelfSearch::Progress progress = search.take(found);
        EXPECT_TRUE(progress.finished);
        EXPECT_FALSE(progress.stopped);
        EXPECT_EQ(texts(search, found), hits);
        EXPECT_EQ(progress.hits, hits.size());
        EXPECT_EQ(progress.unreadable, unreadable);
        EXPECT_EQ(search.unreadableCatalogs().size(), unreadable);
      }
    }
  }
}

// Hits taken while the workers run, and after a stop at any moment, are a prefix of the full result.
TEST_F(ShelfSearchTest, StoppedKeepsAPrefix) {
  const Hits full = expected(kPatterns[0], 30000).first;
  for (int delayMicroseconds : {0, 50, 200, 1000, 5000}) {
    SCOPED_TRACE("stopped after " + std::to_string(delayMicroseconds) + " us");
    catalog::ShelfSearch search(m_names, "*.*", 30000, 4);
    std::vector<catalog::ShelfHit> found;
    search.take(found);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds));
    search.stop();
    search.wait();
    const catalog::ShelfSearch::Progress progress = search.take(found);
    EXPECT_TRUE(progress.finished);
    const Hits taken = texts(search, found);
    ASSERT_LE(taken.size(), full.size());
    EXPECT_EQ(taken, Hits(full.begin(), full.begin() + std::ptrdiff_t(taken.size())));
    // A result that lacks hits or catalogs says it was stopped; one that does not was complete.
    if (taken.size() < full.size() || progress.catalogsDone < m_names.size()) EXPECT_TRUE(progress.stopped);
    if (!progress.stopped) EXPECT_EQ(taken, full);
  }
}

// A stop that comes after the limit has been reached cuts nothing short.
TEST_F(ShelfSearchTest, AStopAfterTheLimitIsNoStop) {
  catalog::ShelfSearch search(m_names, "*.*", 1, 4);
  search.wait();
  search.stop();
  std::vector<catalog::ShelfHit> found;
  const catalog::ShelfSearch::Progress progress = search.take(found);
  EXPECT_EQ(found.size(), 1u);
  EXPECT_FALSE(progress.stopped);
}

TEST(ShelfSearch, AnEmptyShelfFinishesAtOnce) {
  catalog::ShelfSearch search({}, "*.*", 500);
  search.wait();
  std::vector<catalog::ShelfHit> found;
  const catalog::ShelfSearch::Progress progress = search.take(found);
  EXPECT_TRUE(progress.finished);
  EXPECT_TRUE(found.empty());
}

}  // namespace
