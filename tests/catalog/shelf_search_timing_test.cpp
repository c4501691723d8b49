// A shelf search gives the first `limit` hits in shelf order whatever the timing of its threads:
// in chosen interleavings of a worker's decision to read on with the merge that tells the workers
// how far the result has come, and over many searches with random limits and worker counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "catalog/shelf_search.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/shelf_search_script.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::SearchPoint;
using Hits = std::vector<std::string>;  // "catalog index|name", in order

// A flat catalog: `leading` hits, `fillers` names that are no hits, `trailing` hits. With more
// than 256 records a worker decides again inside it, having found the leading hits.
struct CatalogShape {
  int leading = 0;
  int fillers = 0;
  int trailing = 0;
};

const char kHitPattern[] = "hit";

std::string catalogText(const CatalogShape &shape) {
  testsupport::Lines lines{"Popis", "Majitel"};
  const auto add = [&](const std::string &name) {
    const testsupport::Lines entry = testsupport::fileEntry(name);
    lines.insert(lines.end(), entry.begin(), entry.end());
  };
  for (int i = 0; i < shape.leading; ++i) add("hit" + std::to_string(i) + ".txt");
  for (int i = 0; i < shape.fillers; ++i) add("x" + std::to_string(i) + ".dat");
  for (int i = 0; i < shape.trailing; ++i) add("hit" + std::to_string(shape.leading + i) + ".txt");
  lines.emplace_back();
  return testsupport::crlf(lines);
}

// Catalog files on disk, named by their index on the shelf.
class Shelf {
 public:
  explicit Shelf(const std::vector<CatalogShape> &shapes) {
    for (const CatalogShape &shape : shapes) {
      m_names.push_back(m_dir / std::to_string(m_names.size()));
      testsupport::writeFile(m_names.back() + ".cd", catalogText(shape));
    }
  }
  const std::vector<std::string> &names() const { return m_names; }

 private:
  fixture::TempDir m_dir;
  std::vector<std::string> m_names;
};

// Runs the search to its end; the hits as the result list shows them.
Hits searchAll(const Shelf &shelf, const std::string &pattern, std::size_t limit, unsigned workers,
               catalog::ShelfSearchHooks *hooks = nullptr) {
  catalog::ShelfSearch search(shelf.names(), pattern, limit, workers, hooks);
  search.wait();
  std::vector<catalog::ShelfHit> found;
  search.take(found);
  Hits hits;
  for (const catalog::ShelfHit &h : found) hits.push_back(std::to_string(h.catalog) + "|" + h.hit.name);
  return hits;
}

// The first `limit` hits of the shapes, in shelf order: what any timing must give.
Hits firstHits(const std::vector<CatalogShape> &shapes, std::size_t limit) {
  Hits hits;
  for (std::size_t c = 0; c < shapes.size(); ++c)
    for (int i = 0; i < shapes[c].leading + shapes[c].trailing; ++i)
      hits.push_back(std::to_string(c) + "|hit" + std::to_string(i) + ".txt");
  if (hits.size() > limit) hits.resize(limit);
  return hits;
}

constexpr CatalogShape kSmall{3, 0, 0};
// A catalog inside which a worker decides, twice, having found its two leading hits.
constexpr CatalogShape kLarge{2, 600, 3};

struct Interleaving {
  const char *what;
  std::vector<CatalogShape> shelf;
  std::size_t limit;
  std::vector<SearchPoint> script;
};

std::vector<Interleaving> interleavings() {
  using P = SearchPoint;
  return {
      {"a worker starts a catalog while the merge tells how far the one before took the result",
       {kSmall, kLarge, kSmall},
       6,
       {P::announcing(1).holding(), P::checking(1, 0), P::checked(1, 0)}},
      {"a worker decides inside a catalog while the merge tells how far the one before took the result",
       {kSmall, kLarge, kSmall},
       8,
       {P::announcing(1).holding(), P::checking(1, 2), P::checked(1, 2)}},
      {"a worker decides inside a catalog while the merge tells of two catalogs at once",
       {kLarge, kSmall, kLarge, kSmall},
       11,
       {P::handedIn(1), P::checking(0, 2), P::announcing(2).holding(), P::checking(2, 2), P::checked(2, 2)}},
      {"a worker decides inside a catalog once the merge has told how far the one before took the result",
       {kSmall, kLarge, kSmall},
       8,
       {P::announced(1), P::checking(1, 2)}},
      {"the limit falls inside a catalog, told before a worker decides inside it",
       {kSmall, kLarge, kSmall},
       4,
       {P::announced(1), P::checking(1, 2)}},
      {"the limit falls at the end of a catalog while the next one starts",
       {kSmall, kLarge, kSmall},
       3,
       {P::announcing(1).holding(), P::checking(1, 0), P::checked(1, 0)}},
      {"a later catalog is handed in first and waits for its turn",
       {kLarge, kSmall, kSmall},
       7,
       {P::handedIn(2), P::handedIn(1), P::checking(0, 2)}},
  };
}

TEST(ShelfSearchTiming, EveryInterleavingGivesTheFirstHitsInShelfOrder) {
  for (const Interleaving &row : interleavings()) {
    SCOPED_TRACE(row.what);
    const Shelf shelf(row.shelf);
    testsupport::SearchScript script(row.script);
    // One worker more than the catalogs that the script holds at once.
    const Hits hits = searchAll(shelf, kHitPattern, row.limit, unsigned(row.shelf.size()), &script);
    EXPECT_EQ(script.stalledAt(), "") << "the search never came to this step";
    EXPECT_EQ(hits, firstHits(row.shelf, row.limit));
  }
}

// Widens the windows between a thread's steps at every point, by a random number of yields: the
// interleavings that the scheduler seldom gives come often.
class Jitter : public catalog::ShelfSearchHooks {
 public:
  explicit Jitter(unsigned seed) : m_seed(seed) {}
  void checking(std::size_t, std::size_t) override { pause(); }
  void announcing(std::size_t) override { pause(); }
  void handedIn(std::size_t) override { pause(); }

 private:
  void pause() {
    thread_local std::minstd_rand random(m_seed ^ unsigned(std::hash<std::thread::id>()(std::this_thread::get_id())));
    for (unsigned n = random() % 64; n > 0; --n) std::this_thread::yield();
  }
  const unsigned m_seed;
};

// How many searches the stress test runs: DISKARTA_STRESS_SEARCHES raises it for a long run.
int stressSearches() {
  const char *value = std::getenv("DISKARTA_STRESS_SEARCHES");
  return value != nullptr ? std::atoi(value) : 300;
}

// Many small searches, with random limits and worker counts, half of them with jitter, each
// against the result of one worker, whose decisions and merges cannot overlap.
TEST(ShelfSearchTiming, RandomSearchesGiveWhatOneWorkerGives) {
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::vector<CatalogShape> shapes;
  for (int c = 0; c < 10; ++c) {
    const int hits = int(random() % 6);
    const int leading = int(random() % (hits + 1));
    shapes.push_back({leading, int(random() % 1200), hits - leading});
  }
  const Shelf shelf(shapes);
  const std::size_t total = firstHits(shapes, SIZE_MAX).size();
  std::map<std::size_t, Hits> oneWorker;
  int wrong = 0;
  const int searches = stressSearches();
  for (int n = 0; n < searches; ++n) {
    const std::size_t limit = 1 + random() % (total + 2);
    const unsigned workers = 2 + random() % 7;
    Jitter jitter(static_cast<unsigned>(random()));
    const Hits hits = searchAll(shelf, kHitPattern, limit, workers, n % 2 ? &jitter : nullptr);
    auto [it, fresh] = oneWorker.try_emplace(limit);
    if (fresh) it->second = searchAll(shelf, kHitPattern, limit, 1);
    if (hits != it->second) {
      ++wrong;
      ADD_FAILURE() << "search " << n << ": limit " << limit << ", " << workers << " workers: " << hits.size()
                    << " hits where one worker finds " << it->second.size();
    }
    ASSERT_LT(wrong, 5);
  }
  std::printf("%d searches, %d wrong\n", searches, wrong);
}

}  // namespace
