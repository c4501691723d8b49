#include "cli/find_search.h"

#include <memory>

namespace cli {

namespace {

// Hands on the hits of the shelf search catalog by catalog: each catalog done gets its error
// with its last batch; the catalog being read gets its hits so far.
class Delivery {
 public:
  Delivery(const catalog::ShelfSearch &search, const std::function<bool(std::size_t, CatalogHits &)> &deliver)
      : m_search(search), m_deliver(deliver) {}

  // The hits taken with `progress`; false once deliver says no.
  bool hand(std::vector<catalog::ShelfHit> &hits, const catalog::ShelfSearchProgress &progress) {
    for (std::size_t i = 0; i < hits.size();) {
      const std::size_t catalog = hits[i].catalog;
      if (!finishUpTo(catalog)) return false;
      CatalogHits batch;
      for (; i < hits.size() && hits[i].catalog == catalog; ++i) batch.hits.push_back(std::move(hits[i].hit));
      if (catalog < progress.catalogsDone) {
        batch.error = m_search.errorOf(catalog);
        m_next = catalog + 1;
      }
      if (!m_deliver(catalog, batch)) return false;
    }
    return finishUpTo(progress.catalogsDone);
  }

 private:
  // The catalogs done before `end` that gave no hits of their own: each with its error.
  bool finishUpTo(std::size_t end) {
    for (; m_next < end; ++m_next) {
      CatalogHits none;
      none.error = m_search.errorOf(m_next);
      if (!m_deliver(m_next, none)) return false;
    }
    return true;
  }

  const catalog::ShelfSearch &m_search;
  const std::function<bool(std::size_t, CatalogHits &)> &m_deliver;
  std::size_t m_next = 0;  // the first catalog not delivered whole
};

}  // namespace

std::size_t searchShelf(const std::vector<std::string> &names, const FindQuery &query, std::size_t limit,
                        unsigned workers, catalog::FileSearch how,
                        const std::function<bool(std::size_t catalog, CatalogHits &hits)> &deliver) {
  if (names.empty()) return 0;
  how.range = catalog::RecordRange::kWholeFile;
  catalog::ShelfSearch search(names, query.clone(), limit, {workers, how, nullptr});
  Delivery delivery(search, deliver);
  std::vector<catalog::ShelfHit> hits;
  for (;;) {
    hits.clear();
    const catalog::ShelfSearchProgress progress = search.awaitTake(hits);
    if (!delivery.hand(hits, progress) || progress.finished) return progress.hits;
  }
}

}  // namespace cli
