// A catalog read straight from its file gives the hits that searching it after opening it gives,
// and a search over a shelf gives every catalog's hits in shelf order, whatever the timing.
#include "catalog/shelf_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/loader.h"
#include "catalog/records.h"
#include "catalog/search_walk.h"
#include "platform/io_error.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/search_cases.h"
#include "tests/support/shelf_search_script.h"
#include "tests/support/tree_fixture.h"

namespace {

using Hits = std::vector<std::string>;  // "path|name|size|date|attr", in order

std::string hitText(std::string_view path, std::string_view name, std::string_view size, std::string_view date,
                    std::string_view attr) {
  std::string text;
  for (std::string_view part : {path, name, size, date, attr}) text.append(part).push_back('|');
  return text;
}

using testsupport::TypedPattern;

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
  catalog::RecordReader reader;
  const std::unique_ptr<catalog::RecordTest> test = catalog::dialogRecordTest(typed.utf8);
  std::vector<catalog::FileHit> found;
  try {
    catalog::searchCatalogFile(reader, file, *test, limit, {}, found, [](std::size_t) { return true; });
  } catch (const platform::IoError &) {
    return {};
  }
  Hits hits;
  for (const catalog::FileHit &h : found)
    hits.push_back(hitText(h.trackedPath, h.name, h.size.view(), h.date.view(), h.attr.view()));
  return hits;
}

using testsupport::FileCase;
using testsupport::fileCases;
using testsupport::kMixed;
using testsupport::kPatterns;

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
  catalog::RecordReader reader;
  const std::unique_ptr<catalog::RecordTest> test = catalog::dialogRecordTest("*.*");
  std::vector<catalog::FileHit> hits;
  const auto always = [](std::size_t) { return true; };
  EXPECT_THROW(catalog::searchCatalogFile(reader, dir / "fifo.cd", *test, 10, {}, hits, always), platform::IoError);
  EXPECT_THROW(catalog::searchCatalogFile(reader, dir / "missing.cd", *test, 10, {}, hits, always), platform::IoError);
  EXPECT_TRUE(hits.empty());
}

// A shelf of small catalogs: a damaged one, an empty one, a fifo, one missing since the shelf was
// filled, both encodings, and enough copies that the workers overlap; and one large catalog, inside
// which a worker asks many times whether to read on.
class ShelfSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::vector<FileCase> cases = fileCases();
    for (int copy = 0; copy < 3; ++copy) {
      if (copy == 1) {
        m_large = m_names.size();
        m_names.push_back(m_dir / "large");
        std::string content = testsupport::kHeader;
        for (int i = 0; i < kLargeRecords; ++i) content += testsupport::entry("f" + std::to_string(i) + ".txt");
        testsupport::writeFile(m_names.back() + ".cd", content + "\r\n");
      }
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

  // Many times the records between two of a worker's questions (256).
  static constexpr int kLargeRecords = 3000;

  fixture::TempDir m_dir;
  std::vector<std::string> m_names;
  std::size_t m_large = 0;  // the index of the large catalog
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
    if (taken.size() < full.size() || progress.catalogsDone < m_names.size()) {
      EXPECT_TRUE(progress.stopped);
    }
    if (!progress.stopped) {
      EXPECT_EQ(taken, full);
    }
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

// A stop that comes while a worker is inside the large catalog, once every other catalog up to the
// one after it has been handed in: the result ends inside the large catalog, at its hits so far,
// with none of the later catalog's after them.
TEST_F(ShelfSearchTest, AStopInsideACatalogEndsTheResultThere) {
  using testsupport::SearchPoint;
  std::vector<SearchPoint> steps;
  for (std::size_t c = 0; c <= m_large + 1; ++c)
    if (c != m_large) steps.push_back(SearchPoint::handedIn(c));
  // "*.*" finds every entry: at the first question 255 hits are in, the 256th waits for a record
  // after it.
  const std::size_t foundAtStop = 255;
  steps.push_back(SearchPoint::testStep(0));
  steps.push_back(SearchPoint::checking(m_large, foundAtStop));
  testsupport::SearchScript script(steps);
  catalog::ShelfSearch search(m_names, "*.*", 30000, 4, {}, &script);
  script.testStep(0, [&] { search.stop(); });
  search.wait();
  std::vector<catalog::ShelfHit> found;
  search.take(found);
  EXPECT_EQ(script.stalledAt(), "");

  Hits upToTheStop = expected(kPatterns[0], 30000).first;
  const std::string large = m_names[m_large] + "|";
  const auto firstOfLarge = std::find_if(upToTheStop.begin(), upToTheStop.end(),
                                         [&](const std::string &hit) { return hit.starts_with(large); });
  ASSERT_GE(upToTheStop.end() - firstOfLarge, std::ptrdiff_t(foundAtStop));
  upToTheStop.erase(firstOfLarge + std::ptrdiff_t(foundAtStop), upToTheStop.end());
  EXPECT_EQ(texts(search, found), upToTheStop);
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
