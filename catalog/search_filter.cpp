#include "catalog/search_filter.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "catalog/images.h"

namespace catalog {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The power of 1024 of a unit: "", "B", "k", "kB", "KiB", "M", "MiB", "g" ...
std::optional<int> unitPower(std::string_view unit) {
  if (unit.empty() || unit == "B" || unit == "b") return 0;
  int power = 0;
  switch (unit.front()) {
    case 'k':
    case 'K':
      power = 1;
      break;
    case 'm':
    case 'M':
      power = 2;
      break;
    case 'g':
    case 'G':
      power = 3;
      break;
    default:
      return std::nullopt;
  }
  unit.remove_prefix(1);
  if (unit.empty() || unit == "B" || unit == "b" || unit == "iB" || unit == "ib") return power;
  return std::nullopt;
}

std::vector<std::unique_ptr<SearchPattern>> compiled(const std::vector<std::string> &typed) {
  std::vector<std::unique_ptr<SearchPattern>> patterns;
  for (const std::string &text : typed) patterns.push_back(std::make_unique<SearchPattern>(text));
  return patterns;
}

}  // namespace

bool SearchFilterSpec::empty() const {
  return required.empty() && excluded.empty() && !minSize && !maxSize && !from && !before && images == 0 &&
         kind == EntryKind::Any;
}

std::optional<std::uint64_t> parseSizeText(std::string_view text) {
  text = trimmed(text);
  std::size_t at = 0;
  std::uint64_t whole = 0;
  constexpr std::uint64_t kMaxWhole = std::uint64_t(1) << 40;  // far beyond any size line
  while (at < text.size() && isDigit(text[at])) {
    whole = whole * 10 + std::uint64_t(text[at++] - '0');
    if (whole > kMaxWhole) return std::nullopt;
  }
  if (at == 0) return std::nullopt;
  std::uint64_t fraction = 0, scale = 1;
  if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
    ++at;
    for (; at < text.size() && isDigit(text[at]); ++at) {
      if (scale >= 1000000000) continue;  // more digits than any byte count needs
      fraction = fraction * 10 + std::uint64_t(text[at] - '0');
      scale *= 10;
    }
  }
  const std::optional<int> power = unitPower(trimmed(text.substr(at)));
  if (!power) return std::nullopt;
  const std::uint64_t unit = std::uint64_t(1) << (10 * *power);
  return whole * unit + fraction * unit / scale;
}

std::optional<std::uint32_t> sizeLineValue(std::string_view line) {
  std::int64_t value = 0;
  const char *end = line.data() + line.size();
  const auto [stop, error] = std::from_chars(line.data(), end, value);
  if (error != std::errc() || stop != end || line.empty() || line.front() == '+') return std::nullopt;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::uint32_t>::max())
    return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::optional<int> pictureGroupImage(std::string_view name) {
  for (const PictureGroup &group : pictureGroups())
    if (group.name == name) return group.image;
  return std::nullopt;
}

std::optional<std::time_t> dayStartOfText(const platform::DateParser &parser, std::string_view text) {
  const std::optional<std::time_t> t = parser.parse(trimmed(text));
  if (!t) return std::nullopt;
  return platform::localDayStart(*t);
}

std::optional<std::time_t> dayAfterText(const platform::DateParser &parser, std::string_view text) {
  const std::optional<std::time_t> t = parser.parse(trimmed(text));
  if (!t) return std::nullopt;
  return platform::nextLocalDayStart(*t);
}

SearchFilter::SearchFilter(const SearchFilterSpec &spec, std::optional<platform::LocaleFormats> formats)
    : m_spec(spec), m_required(compiled(spec.required)), m_excluded(compiled(spec.excluded)), m_empty(spec.empty()) {
  if (spec.from || spec.before) m_dates.emplace(formats ? *formats : platform::LocaleFormats::fromLocale());
}

bool SearchFilter::passes(std::string_view name, std::string_view size, std::string_view date, std::string_view attr) {
  if (m_empty) return true;
  // The cheap tests first; the date, which the C library parses, last.
  const bool directory = !attr.empty() && attr.front() == 'd';
  if (m_spec.kind == EntryKind::Files && directory) return false;
  if (m_spec.kind == EntryKind::Directories && !directory) return false;
  if (!passesSize(size, directory)) return false;
  if (m_spec.images != 0 && (m_spec.images & (std::uint32_t(1) << EntryImageIndex(attr, name))) == 0) return false;
  for (const std::unique_ptr<SearchPattern> &pattern : m_required)
    if (!pattern->matches(name)) return false;
  for (const std::unique_ptr<SearchPattern> &pattern : m_excluded)
    if (pattern->matches(name)) return false;
  return passesDate(date);
}

bool SearchFilter::passesSize(std::string_view size, bool directory) const {
  if (!m_spec.minSize && !m_spec.maxSize) return true;
  if (directory) return false;
  const std::optional<std::uint32_t> bytes = sizeLineValue(size);
  if (!bytes) return false;
  return (!m_spec.minSize || *bytes >= *m_spec.minSize) && (!m_spec.maxSize || *bytes <= *m_spec.maxSize);
}

bool SearchFilter::passesDate(std::string_view date) const {
  if (!m_dates) return true;
  const std::optional<std::time_t> t = m_dates->parse(date);
  if (!t) return false;
  return (!m_spec.from || *t >= *m_spec.from) && (!m_spec.before || *t < *m_spec.before);
}

}  // namespace catalog
