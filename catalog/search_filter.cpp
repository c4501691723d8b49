/*
 * Decides whether a record passes the filter row of a search, and turns typed days and picture
 * group names into the values that row holds. The constructor prepares the exclusion patterns and,
 * if a date bound is set, the date parser; passes() then runs its tests in turn and stops at the
 * first that fails.
 */
#include "catalog/search_filter.h"

#include <cstdint>

#include "catalog/images.h"
#include "catalog/size_line.h"

namespace catalog {

namespace {

std::vector<std::unique_ptr<SearchPattern>> compiled(const std::vector<std::string> &typed) {
  std::vector<std::unique_ptr<SearchPattern>> patterns;
  for (const std::string &text : typed) patterns.push_back(std::make_unique<SearchPattern>(text));
  return patterns;
}

}  // namespace

// passes() lets every record through when this is true, so a new criterion must be added here too,
// or it would be ignored when set alone.
bool SearchFilterSettings::empty() const {
  return excluded.empty() && !minSize && !maxSize && !from && !before && images == 0 && kind == EntryKind::Any;
}

std::optional<int> pictureGroupImage(std::string_view name) {
  for (const PictureGroup &group : pictureGroups())
    if (group.name == name || group.czech == name) return group.image;
  return std::nullopt;
}

std::optional<std::time_t> dayStartOfText(const platform::DateParser &parser, std::string_view text) {
  const std::optional<std::time_t> t = parser.parse(withoutSurroundingBlanks(text));
  if (!t) return std::nullopt;
  return platform::localDayStart(*t);
}

// Suits the exclusive `before` bound: a last day of 5 March becomes the start of 6 March, so 23:59
// on the 5th still passes.
std::optional<std::time_t> dayAfterText(const platform::DateParser &parser, std::string_view text) {
  const std::optional<std::time_t> t = parser.parse(withoutSurroundingBlanks(text));
  if (!t) return std::nullopt;
  return platform::nextLocalDayStart(*t);
}

SearchFilter::SearchFilter(const SearchFilterSettings &settings, std::optional<platform::LocaleFormats> formats)
    : m_settings(settings), m_excluded(compiled(settings.excluded)), m_empty(settings.empty()) {
  if (settings.from || settings.before) m_dates.emplace(formats ? *formats : platform::LocaleFormats::fromLocale());
}

bool SearchFilter::passes(std::string_view name, std::string_view size, std::string_view date, std::string_view attr) {
  if (m_empty) return true;
  // The cheap tests first; the date, which the C library parses, last.
  const bool directory = !attr.empty() && attr.front() == 'd';
  if (m_settings.kind == EntryKind::Files && directory) return false;
  if (m_settings.kind == EntryKind::Directories && !directory) return false;
  if (!passesSize(size, directory)) return false;
  // Each image index has one bit in the mask: index 3 is tested with 1 << 3 = 8. A mask of 0 means
  // no restriction, and an index must stay below 32 for the shift to be valid.
  if (m_settings.images != 0 && (m_settings.images & (std::uint32_t(1) << EntryImageIndex(attr, name))) == 0)
    return false;
  for (const std::unique_ptr<SearchPattern> &pattern : m_excluded)
    if (pattern->matches(name)) return false;
  return passesDate(date);
}

// Both bounds are inclusive: 100 to 200 admits 100 and 200. Once either is set, directories fail,
// and so does a size line that gives no number.
bool SearchFilter::passesSize(std::string_view size, bool directory) const {
  if (!m_settings.minSize && !m_settings.maxSize) return true;
  if (directory) return false;
  const std::optional<std::uint32_t> bytes = sizeFromLine(size);
  if (!bytes) return false;
  return (!m_settings.minSize || *bytes >= *m_settings.minSize) &&
         (!m_settings.maxSize || *bytes <= *m_settings.maxSize);
}

bool SearchFilter::passesDate(std::string_view date) {
  // No parser exists unless a date bound was set, so its absence means every date passes; with a
  // bound, a date that cannot be parsed fails.
  if (!m_dates) return true;
  const std::optional<std::time_t> t = m_dates->parse(date);
  if (!t) return false;
  return (!m_settings.from || *t >= *m_settings.from) && (!m_settings.before || *t < *m_settings.before);
}

}  // namespace catalog
