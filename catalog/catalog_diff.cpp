#include "catalog/catalog_diff.h"
#include "catalog/bit_mix.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "catalog/catalog_replay.h"
#include "catalog/size_line.h"

namespace catalog {

namespace {
constexpr std::uint32_t kNone = UINT32_MAX;      // no node: no partner, no parent's partner
constexpr std::uint32_t kRoot = UINT32_MAX - 1;  // the parent of the root's entries
}  // namespace

// One version of a catalog held compactly: every entry with its parent's index and its name in
// one arena, so that a million entries take a few dozen bytes each beside their names.
struct CatalogVersion::Data {
  struct Node {
    std::uint32_t parent;  // index of the parent directory's node, or kRoot
    std::uint32_t nameOffset;
    std::uint32_t nameLength;
    std::uint32_t partner = kNone;  // the node of the same path in the other version
    FixedText<11> size;
    FixedText<19> date;
    FixedText<5> attr;
    bool directory;
  };
  std::string names;
  std::vector<Node> nodes;
  CatalogTotals totals;
  // Its PathIndex, once built: a slot for each path, its first and last node, and for each node
  // the next one of its path.
  struct PathSlot {
    std::uint32_t first, last;
  };
  std::vector<PathSlot> pathSlots;
  std::vector<std::uint32_t> nextOfPath;

  std::string_view name(const Node &n) const { return {names.data() + n.nameOffset, n.nameLength}; }
};

namespace {

using Version = CatalogVersion::Data;

// The bytes a size line stands for; 0 for one that is no number.
std::uint64_t sizeBytes(std::string_view sizeLine) { return sizeFromLine(sizeLine).value_or(0); }

// The name's hash and the parent mixed so that every bit of both reaches the low bits the slots
// are picked by.
std::size_t slotHash(std::uint32_t parent, std::string_view name) {
  return mixBits(std::hash<std::string_view>{}(name) + parent * 0x9E3779B97F4A7C15ull);
}

// An index of a version's nodes by (parent, name): each path once, with its nodes chained in
// catalog order, so that a folder of a million entries of one name costs what a million names do.
// It lives in the version, so that the thread that read it can build it beforehand.
class PathIndex {
 public:
  explicit PathIndex(Version &v) : m_version(v) {
    if (v.pathSlots.empty()) build(v);
  }

  // The first node of that path, or kNone; the next node of a node's path, or kNone.
  std::uint32_t first(std::uint32_t parent, std::string_view name) const {
    return m_version.pathSlots[slotOf(m_version, parent, name)].first;
  }
  std::uint32_t next(std::uint32_t node) const { return m_version.nextOfPath[node]; }

  std::vector<std::uint32_t> chainFrom(std::uint32_t node) const {
    std::vector<std::uint32_t> chain;
    for (; node != kNone; node = next(node)) chain.push_back(node);
    return chain;
  }

  static void build(Version &v) {
    std::size_t size = 16;
    while (size < v.nodes.size() * 2) size *= 2;
    v.pathSlots.assign(size, {kNone, kNone});
    v.nextOfPath.assign(v.nodes.size(), kNone);
    for (std::uint32_t i = 0; i < v.nodes.size(); ++i) {
      Version::PathSlot &slot = v.pathSlots[slotOf(v, v.nodes[i].parent, v.name(v.nodes[i]))];
      (slot.first == kNone ? slot.first : v.nextOfPath[slot.last]) = i;
      slot.last = i;
    }
  }

 private:
  // The slot of that path, or the free slot where it would go.
  static std::size_t slotOf(const Version &v, std::uint32_t parent, std::string_view name) {
    const std::size_t mask = v.pathSlots.size() - 1;
    std::size_t slot = slotHash(parent, name) & mask;
    for (; v.pathSlots[slot].first != kNone; slot = (slot + 1) & mask) {
      const Version::Node &n = v.nodes[v.pathSlots[slot].first];
      if (n.parent == parent && v.name(n) == name) break;
    }
    return slot;
  }

  const Version &m_version;
};

// The date as the comparison reads it: its time where it parses, else its text.
std::string dateKey(std::string_view date, const platform::DateParser &dates) {
  const std::optional<std::time_t> time = dates.parse(date);
  return time ? "t" + std::to_string(*time) : "s" + std::string(date);
}

// Pairs every new node with an old node of the same path and kind. A new directory's children
// are looked up below its partner, so no path is ever built. Where several nodes share a path
// (names the scan mapped to the same "?", a damaged catalog), those of equal size and date pair
// first, then the rest in order.
class PathPairing {
 public:
  PathPairing(Version &before, Version &after, const platform::DateParser &dates)
      : m_before(before), m_after(after), m_dates(dates) {}

  void run() {
    const PathIndex oldIndex(m_before), newIndex(m_after);
    std::vector<bool> handled(m_after.nodes.size());
    for (std::uint32_t i = 0; i < m_after.nodes.size(); ++i) {
      if (handled[i]) continue;
      const Version::Node &n = m_after.nodes[i];
      const std::uint32_t oldParent = n.parent == kRoot ? kRoot : m_after.nodes[n.parent].partner;
      if (oldParent == kNone) continue;
      const std::uint32_t old = oldIndex.first(oldParent, m_after.name(n));
      if (old == kNone) continue;
      if (newIndex.next(i) == kNone && oldIndex.next(old) == kNone) {
        pairIfSameKind(old, i);
        continue;
      }
      // i is the first node of its path in the new version: the whole path pairs at once.
      const std::vector<std::uint32_t> news = newIndex.chainFrom(i), olds = oldIndex.chainFrom(old);
      for (std::uint32_t j : news) handled[j] = true;
      pairSeveral(olds, news);
    }
  }

 private:
  void pairIfSameKind(std::uint32_t old, std::uint32_t i) {
    if (m_before.nodes[old].directory != m_after.nodes[i].directory) return;
    m_before.nodes[old].partner = i;
    m_after.nodes[i].partner = old;
  }

  void pairSeveral(const std::vector<std::uint32_t> &olds, const std::vector<std::uint32_t> &news) {
    // The common case first, without a map: the same entries in the same places.
    for (std::size_t k = 0; k < std::min(olds.size(), news.size()); ++k) {
      const Version::Node &o = m_before.nodes[olds[k]], &n = m_after.nodes[news[k]];
      if (o.directory == n.directory &&
          (n.directory || (o.size.view() == n.size.view() && o.date.view() == n.date.view())))
        pairIfSameKind(olds[k], news[k]);
    }
    pairByKey(olds, news, [](const Version::Node &n) { return std::string(n.date.view()); });
    pairByKey(olds, news, [this](const Version::Node &n) { return dateKey(n.date.view(), m_dates); });
    for (const bool directory : {false, true}) {
      std::size_t next = 0;  // the old nodes before it are paired or of the other kind
      for (std::uint32_t i : news) {
        if (m_after.nodes[i].partner != kNone || m_after.nodes[i].directory != directory) continue;
        while (next < olds.size() && (m_before.nodes[olds[next]].partner != kNone ||
                                      m_before.nodes[olds[next]].directory != directory))
          ++next;
        if (next == olds.size()) break;
        pairIfSameKind(olds[next++], i);
      }
    }
  }

  // Pairs the unpaired nodes of one path whose kind, size and `date` key are equal, in order.
  template <typename DateKey>
  void pairByKey(const std::vector<std::uint32_t> &olds, const std::vector<std::uint32_t> &news, DateKey date) {
    auto keyOf = [&](const Version::Node &n) {
      // A directory's own size and date never count.
      return n.directory ? std::string("d") : "f" + n.size.str() + "\n" + date(n);
    };
    std::unordered_map<std::string, std::vector<std::uint32_t>> byKey;  // each key's old nodes, last first
    byKey.reserve(olds.size());
    for (auto old = olds.rbegin(); old != olds.rend(); ++old)
      if (m_before.nodes[*old].partner == kNone) byKey[keyOf(m_before.nodes[*old])].push_back(*old);
    if (byKey.empty()) return;
    for (std::uint32_t i : news) {
      if (m_after.nodes[i].partner != kNone) continue;
      const auto found = byKey.find(keyOf(m_after.nodes[i]));
      if (found == byKey.end() || found->second.empty()) continue;
      pairIfSameKind(found->second.back(), i);
      found->second.pop_back();
    }
  }

  Version &m_before;
  Version &m_after;
  const platform::DateParser &m_dates;
};

std::string pathOf(const Version &v, std::uint32_t i) {
  std::vector<std::string_view> parts;
  for (; i != kRoot; i = v.nodes[i].parent) parts.push_back(v.name(v.nodes[i]));
  std::string path;
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (!path.empty()) path.push_back('/');
    path.append(*part);
  }
  return path;
}

// A file's size as the report shows it: the low 32 bits read unsigned, as every other view of a
// catalog shows them ("-1" is 4294967295); a line that is no size stays as stored.
std::string reportedSize(std::string_view sizeLine) {
  const std::optional<std::uint32_t> size = sizeFromLine(sizeLine);
  return size ? std::to_string(*size) : std::string(sizeLine);
}

DiffSide sideOf(const Version &v, std::uint32_t i) {
  const Version::Node &n = v.nodes[i];
  return {pathOf(v, i), n.directory ? std::string() : reportedSize(n.size.view()), n.date.str(), n.attr.str(),
          n.directory};
}

enum class DateDifference { kSame, kOneHour, kOther };

DateDifference compareDates(std::string_view a, std::string_view b, const platform::DateParser &dates) {
  if (a == b) return DateDifference::kSame;
  const std::optional<std::time_t> ta = dates.parse(a);
  const std::optional<std::time_t> tb = dates.parse(b);
  if (!ta || !tb) return DateDifference::kOther;
  if (*ta == *tb) return DateDifference::kSame;
  return std::llabs(static_cast<long long>(*ta - *tb)) == 3600 ? DateDifference::kOneHour : DateDifference::kOther;
}

class DiffBuilder {
 public:
  DiffBuilder(Version &before, Version &after, const platform::DateParser &dates)
      : m_before(before), m_after(after), m_dates(dates) {}

  CatalogDiff build() {
    m_diff.before = m_before.totals;
    m_diff.after = m_after.totals;
    PathPairing(m_before, m_after, m_dates).run();
    std::vector<std::uint32_t> changedNew, shiftedNew;
    std::uint64_t filesInBoth = 0;
    for (std::uint32_t i = 0; i < m_after.nodes.size(); ++i) {
      const Version::Node &n = m_after.nodes[i];
      if (n.partner == kNone || n.directory) continue;  // a directory's own line never changes
      ++filesInBoth;
      const Version::Node &o = m_before.nodes[n.partner];
      const bool sizeDiffers = o.size.view() != n.size.view();
      const DateDifference date = compareDates(o.date.view(), n.date.view(), m_dates);
      if (!sizeDiffers && date == DateDifference::kOneHour)
        shiftedNew.push_back(i);
      else if (sizeDiffers || date != DateDifference::kSame)
        changedNew.push_back(i);
      else if (o.attr.view() != n.attr.view())
        m_kind[i] = ChangeKind::kAttributes;
    }
    const bool shift = shiftedNew.size() >= kHourShiftMinimumFiles &&
                       shiftedNew.size() * 100 >= filesInBoth * kHourShiftPercent;
    if (shift) m_diff.hourShifted = shiftedNew.size();
    for (std::uint32_t i : changedNew) m_kind[i] = ChangeKind::kChanged;
    for (std::uint32_t i : shiftedNew) {
      const std::uint32_t old = m_after.nodes[i].partner;
      if (!shift) {
        m_kind[i] = ChangeKind::kChanged;
        continue;
      }
      m_diff.shifted.push_back({ChangeKind::kChanged, sideOf(m_before, old), sideOf(m_after, i)});
      if (m_before.nodes[old].attr.view() != m_after.nodes[i].attr.view()) m_kind[i] = ChangeKind::kAttributes;
    }
    pairMoves();
    emit();
    return std::move(m_diff);
  }

 private:
  // A removed and an added file of the same name, size and date (compared as times, as a change
  // is) are one moved file, when neither has another candidate.
  void pairMoves() {
    struct Candidates {
      std::uint32_t removed = kNone, added = kNone;
      std::uint32_t removedCount = 0, addedCount = 0;
    };
    auto keyOf = [this](const Version &v, const Version::Node &n) {
      std::string key(v.name(n));
      key.append("\n").append(n.size.view()).append("\n").append(dateKey(n.date.view(), m_dates));
      return key;
    };
    std::unordered_map<std::string, Candidates> byKey;
    for (std::uint32_t i = 0; i < m_before.nodes.size(); ++i) {
      const Version::Node &n = m_before.nodes[i];
      if (n.partner != kNone || n.directory) continue;
      Candidates &c = byKey[keyOf(m_before, n)];
      c.removed = i;
      ++c.removedCount;
    }
    if (byKey.empty()) return;
    for (std::uint32_t i = 0; i < m_after.nodes.size(); ++i) {
      const Version::Node &n = m_after.nodes[i];
      if (n.partner != kNone || n.directory) continue;
      const auto found = byKey.find(keyOf(m_after, n));
      if (found == byKey.end()) continue;
      found->second.added = i;
      ++found->second.addedCount;
    }
    for (const auto &[key, c] : byKey)
      if (c.removedCount == 1 && c.addedCount == 1) {
        m_movedFrom[c.added] = c.removed;
        m_movedAway[c.removed] = true;
      }
  }

  void add(ChangeKind kind, DiffSide before, DiffSide after) {
    KindTotals &t = m_diff.totals[static_cast<int>(kind)];
    ++t.entries;
    t.bytes += sizeBytes(kind == ChangeKind::kAdded ? after.size : before.size);
    if (kind == ChangeKind::kChanged) t.newBytes += sizeBytes(after.size);
    m_diff.changes.push_back({kind, std::move(before), std::move(after)});
  }

  void emit() {
    for (std::uint32_t i = 0; i < m_after.nodes.size(); ++i) {
      const Version::Node &n = m_after.nodes[i];
      if (n.partner == kNone) {
        const auto moved = m_movedFrom.find(i);
        if (moved != m_movedFrom.end())
          add(ChangeKind::kMoved, sideOf(m_before, moved->second), sideOf(m_after, i));
        else
          add(ChangeKind::kAdded, {}, sideOf(m_after, i));
      } else if (const auto kind = m_kind.find(i); kind != m_kind.end()) {
        add(kind->second, sideOf(m_before, n.partner), sideOf(m_after, i));
      }
    }
    for (std::uint32_t i = 0; i < m_before.nodes.size(); ++i)
      if (m_before.nodes[i].partner == kNone && !m_movedAway.count(i))
        add(ChangeKind::kRemoved, sideOf(m_before, i), {});
  }

  Version &m_before;
  Version &m_after;
  const platform::DateParser &m_dates;
  CatalogDiff m_diff;
  std::unordered_map<std::uint32_t, ChangeKind> m_kind;          // paired new nodes that changed
  std::unordered_map<std::uint32_t, std::uint32_t> m_movedFrom;  // added node -> removed node
  std::unordered_map<std::uint32_t, bool> m_movedAway;           // removed nodes that moved
};

}  // namespace

std::string_view changeKindName(ChangeKind kind) {
  static constexpr std::string_view kNames[] = {"added", "removed", "changed", "moved", "attributes"};
  return kNames[static_cast<int>(kind)];
}

std::string_view changeKindCaption(ChangeKind kind) {
  static constexpr std::string_view kCaptions[] = {"přidáno", "odebráno", "změněno", "přesunuto", "atributy"};
  return kCaptions[static_cast<int>(kind)];
}

CatalogVersion::CatalogVersion(const std::string &file) {
  VersionBuilder builder;
  replayCatalog(file, builder);
  *this = builder.take();
}

CatalogVersion::CatalogVersion(std::unique_ptr<Data> data) : m_data(std::move(data)) {}

void CatalogVersion::indexByPath() { PathIndex::build(*m_data); }
const CatalogTotals &CatalogVersion::totals() const { return m_data->totals; }

VersionBuilder::VersionBuilder() : m_data(std::make_unique<CatalogVersion::Data>()) {}
VersionBuilder::~VersionBuilder() = default;

void VersionBuilder::reserve(std::size_t entries, std::size_t nameBytes) {
  m_data->nodes.reserve(entries);
  m_data->names.reserve(nameBytes);
}

void VersionBuilder::entry(const TreeEntry &entry) {
  Version &v = *m_data;
  Version::Node node;
  node.parent = m_openDirectories.empty() ? kRoot : m_openDirectories.back();
  node.nameOffset = static_cast<std::uint32_t>(v.names.size());
  node.nameLength = static_cast<std::uint32_t>(entry.name.size());
  node.size = entry.sizeLine;
  node.date = entry.date;
  node.attr = entry.attr;
  node.directory = entry.directory;
  v.names.append(entry.name);
  if (entry.directory) {
    m_openDirectories.push_back(static_cast<std::uint32_t>(v.nodes.size()));
    ++v.totals.directories;
  } else {
    ++v.totals.files;
    v.totals.bytes += sizeBytes(node.size.view());
  }
  v.nodes.push_back(node);
}

void VersionBuilder::endListing() {
  if (!m_openDirectories.empty()) m_openDirectories.pop_back();
}

CatalogVersion VersionBuilder::take() {
  CatalogVersion version(std::move(m_data));
  m_data = std::make_unique<CatalogVersion::Data>();
  m_openDirectories.clear();
  return version;
}
CatalogVersion::CatalogVersion(CatalogVersion &&) noexcept = default;
CatalogVersion &CatalogVersion::operator=(CatalogVersion &&) noexcept = default;
CatalogVersion::~CatalogVersion() = default;

namespace {

// Whether two versions hold the same entries in the same order: the common update of a disc
// that did not change, which then needs no pairing.
bool sameEntries(const Version &before, const Version &after) {
  if (before.names != after.names || before.nodes.size() != after.nodes.size()) return false;
  for (std::size_t i = 0; i < before.nodes.size(); ++i) {
    const Version::Node &o = before.nodes[i], &n = after.nodes[i];
    if (o.parent != n.parent || o.nameLength != n.nameLength || o.directory != n.directory ||
        o.size.view() != n.size.view() || o.date.view() != n.date.view() || o.attr.view() != n.attr.view())
      return false;
  }
  return true;
}

}  // namespace

CatalogDiff diffCatalogVersions(CatalogVersion &before, CatalogVersion &after, const platform::DateParser &dates) {
  if (sameEntries(before.data(), after.data())) {
    CatalogDiff unchanged;
    unchanged.before = before.totals();
    unchanged.after = after.totals();
    return unchanged;
  }
  return DiffBuilder(before.data(), after.data(), dates).build();
}

CatalogDiff diffCatalogFiles(const std::string &oldFile, const std::string &newFile,
                             const platform::DateParser &dates) {
  CatalogVersion before(oldFile);
  CatalogVersion after(newFile);
  return diffCatalogVersions(before, after, dates);
}

CatalogDiff diffCatalogFiles(const std::string &oldFile, const std::string &newFile) {
  return diffCatalogFiles(oldFile, newFile, platform::DateParser(platform::LocaleFormats::fromLocale()));
}

}  // namespace catalog
