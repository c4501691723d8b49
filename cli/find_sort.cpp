/*
 * Orders the hits of a finished search in two passes: a key is made for each hit and paired with
 * the hit's index, the pairs are sorted, and the hits are then moved into a new vector in that
 * order. Text keys are collation keys compared as plain strings; sizes and dates become numbers
 * compared greatest first. Both sorts are stable and compare the key alone, so equal hits keep the
 * order in which they came.
 */
#include "cli/find_sort.h"

#include <algorithm>
#include <limits>

#include "catalog/caption_collator.h"
#include "catalog/catalog_facts.h"
#include "catalog/name_encoding.h"
#include "platform/locale_formats.h"

namespace cli {

namespace {

// Orders hits by their texts' collation keys, each key made once.
void sortByText(std::vector<HeldHit> &hits, SortKey key, const std::vector<std::string> &catalogNames) {
  const catalog::CaptionCollator &collator = catalog::captionCollator();
  std::vector<std::pair<std::string, std::size_t>> keyed(hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const FindHit &hit = hits[i].hit;
    std::string shown = catalog::displayUtf8(hit.name);
    // The path key is built just as it is shown: catalog "CD1", folders "a/b" and name "c.txt"
    // give "CD1:a/b/c.txt", and without folders "CD1:c.txt".
    if (key == SortKey::kPath) {
      const std::string folders = catalog::displayJoinedPath(hit.trackedPath);
      shown = catalog::displayUtf8(catalogNames[hits[i].catalog]) + ":" + (folders.empty() ? "" : folders + "/") + shown;
    }
    collator.appendSortKeyUtf8(shown, keyed[i].first);
    keyed[i].second = i;
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<HeldHit> sorted;
  sorted.reserve(hits.size());
  // The indexes refer to the old order, so hits must stay untouched until every key is made; each
  // index occurs once, so no hit is moved from twice.
  for (const auto &[text, i] : keyed) sorted.push_back(std::move(hits[i]));
  hits = std::move(sorted);
}

// Orders hits by a number, the greatest first; nothing (none) sorts last.
template <typename ValueOf>
void sortGreatestFirst(std::vector<HeldHit> &hits, ValueOf valueOf) {
  // The smallest long long stands for a missing value, which keeps it below a real zero: 700, none
  // and 0 come out as 700, 0, none.
  constexpr long long kNone = std::numeric_limits<long long>::min();
  std::vector<std::pair<long long, std::size_t>> keyed(hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) keyed[i] = {valueOf(hits[i].hit).value_or(kNone), i};
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
  std::vector<HeldHit> sorted;
  sorted.reserve(hits.size());
  for (const auto &[value, i] : keyed) sorted.push_back(std::move(hits[i]));
  hits = std::move(sorted);
}

}  // namespace

std::optional<SortKey> sortKeyNamed(std::string_view name) {
  if (name == "path") return SortKey::kPath;
  if (name == "name") return SortKey::kName;
  if (name == "size") return SortKey::kSize;
  if (name == "date") return SortKey::kDate;
  return std::nullopt;
}

void sortHits(std::vector<HeldHit> &hits, SortKey key, const std::vector<std::string> &catalogNames) {
  switch (key) {
    case SortKey::kPath:
    case SortKey::kName:
      sortByText(hits, key, catalogNames);
      return;
    case SortKey::kSize:
      sortGreatestFirst(hits, [](const FindHit &hit) -> std::optional<long long> {
        const std::optional<std::uint32_t> size = catalog::sizeOfLine(hit.size.view());
        return size ? std::optional<long long>(*size) : std::nullopt;
      });
      return;
    case SortKey::kDate: {
      // One reader, made outside the lambda, serves every hit, so the locale's formats are fetched
      // once per sort.
      platform::DateReader dates(platform::LocaleFormats::fromLocale());
      sortGreatestFirst(hits, [&](const FindHit &hit) -> std::optional<long long> {
        const std::optional<std::time_t> time = dates.parse(hit.date.view());
        return time ? std::optional<long long>(*time) : std::nullopt;
      });
      return;
    }
  }
}

}  // namespace cli
