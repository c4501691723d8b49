// Date texts in the user's short date and long time formats.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// strftime patterns of the user's short date and long time.
struct LocaleFormats {
  std::string shortDate;  // such as "%d.%m.%Y"
  std::string longTime;   // such as "%H:%M:%S"

  // From the C library's LC_TIME data (nl_langinfo(D_FMT) and T_FMT) of the current locale.
  static LocaleFormats fromLocale();
};

// The catalog's date text of a last-write time: local time (the zone rules for that date),
// seconds made even, clamped to 1.1.1980 00:00:00 .. 31.12.2107 23:59:58; the short date,
// then, unless the time is 00:00:00, a blank and the long time.
// Caches the date text of the last day it formatted, so a scan formats each day once.
class DateFormatter {
 public:
  explicit DateFormatter(LocaleFormats formats);
  std::string format(std::time_t t);

 private:
  LocaleFormats m_formats;
  int m_cachedDayKey = -1;
  std::string m_cachedDate;
};

// Reads a catalog's date text back: a date, then optionally a blank and a time, in the formats
// given first, then in d.m.yyyy, yyyy-mm-dd and m/d/yy with hh:mm:ss. The whole text must be
// read. The result is the time of that local date and time.
// A reader of many texts keeps what it learnt of their dates: a catalog has few days, and the
// system's local-time conversion asks for the zone file anew at every call.
class DateParser {
 public:
  explicit DateParser(LocaleFormats formats);
  std::optional<std::time_t> parse(std::string_view text) const;

 private:
  struct Day {
    bool parsed = false;
    struct tm fields {};          // the date's fields as its format read them
    bool uniform = false;         // one offset from UTC the whole day (no change of summer time)
    std::time_t utcDayStart = 0;  // the day's 00:00:00 in UTC arithmetic, less the offset
  };
  std::optional<std::time_t> parseSlowly(const std::string &text) const;
  const Day &dayOf(std::string_view dateText) const;

  std::vector<std::string> m_dateFormats;
  std::vector<std::string> m_timeFormats;
  mutable std::unordered_map<std::string, Day> m_days;
  mutable const std::pair<const std::string, Day> *m_lastDay = nullptr;  // the day asked for last
};

}  // namespace platform
