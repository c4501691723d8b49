// What narrows a name search beyond its pattern: names left out, sizes, dates, picture groups,
// files or directories only. (Several patterns that a name must all match are the command
// line's query, which holds one such filter.)
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/search_pattern.h"
#include "platform/locale_formats.h"

namespace catalog {

enum class EntryKind { Any, Files, Directories };

// A narrowed search as typed; every member left empty narrows nothing.
struct SearchFilterSettings {
  std::vector<std::string> excluded;  // typed star patterns: a name that matches one is left out
  // Inclusive bounds in bytes (see sizeFromText), compared with the size line read as unsigned
  // 32 bits (sizeFromLine): a directory, whose size line means nothing, passes no size bound.
  std::optional<std::uint64_t> minSize;
  std::optional<std::uint64_t> maxSize;
  // The entry's date at or after `from` and before `before`. A date text that does not parse
  // passes no date bound.
  std::optional<std::time_t> from;
  std::optional<std::time_t> before;
  std::uint32_t images = 0;  // bits 1 << image of the picture groups wanted; 0: any entry
  EntryKind kind = EntryKind::Any;

  bool empty() const;
  void addImage(int image) { images |= std::uint32_t(1) << image; }
};

// The picture group of a command-line group name ("pictures", or in Czech as info prints it:
// "obrázky"); nothing for an unknown name.
std::optional<int> pictureGroupImage(std::string_view name);

// Typed day bounds in the catalogs' date forms (the user's own date format, then d.m.yyyy,
// yyyy-mm-dd, m/d/yy): the first second of the day, and the first second after it. A time
// typed after the day is passed over: bounds are whole days.
std::optional<std::time_t> dayStartOfText(const platform::DateParser &parser, std::string_view text);
std::optional<std::time_t> dayAfterText(const platform::DateParser &parser, std::string_view text);

// The filter of one search, tested on the records whose names match the search's pattern.
// Holds pattern buffers: one filter per thread. Dates are parsed only when a date bound is set,
// once per tested record; no test allocates once the buffers have grown.
class SearchFilter {
 public:
  // Dates are read in the given formats, or else in the user's locale formats.
  explicit SearchFilter(const SearchFilterSettings &settings, std::optional<platform::LocaleFormats> formats = {});
  SearchFilter(const SearchFilter &) = delete;
  SearchFilter &operator=(const SearchFilter &) = delete;

  bool empty() const { return m_empty; }

  // Whether an entry passes: its name as the search tests it, its size, date and attribute
  // lines as stored (a directory's attributes begin with "d").
  bool passes(std::string_view name, std::string_view size, std::string_view date, std::string_view attr);

 private:
  bool passesSize(std::string_view size, bool directory) const;
  bool passesDate(std::string_view date);

  SearchFilterSettings m_settings;
  std::vector<std::unique_ptr<SearchPattern>> m_excluded;
  std::optional<platform::DateReader> m_dates;  // only with a date bound
  bool m_empty;
};

// The pattern and the filter of one search: what a record must pass to be a hit. Holds pattern
// buffers: one per thread.
class SearchQuery {
 public:
  explicit SearchQuery(std::string_view typedPattern, const SearchFilterSettings &filter = {})
      : m_pattern(typedPattern), m_filter(filter) {}

  const SearchPattern &pattern() const { return m_pattern; }

  // The filter is tested only on the names that match the pattern.
  bool matches(std::string_view name, std::string_view size, std::string_view date, std::string_view attr) {
    return m_pattern.matches(name) && m_filter.passes(name, size, date, attr);
  }

 private:
  SearchPattern m_pattern;
  SearchFilter m_filter;
};

}  // namespace catalog
