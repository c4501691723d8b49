// Date texts in the user's short date and long time formats.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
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
// A date and time as written, in no zone.
struct LocalDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Orders as the local times do, but for the hour that a clock going back repeats.
  std::int64_t key() const {
    return ((((std::int64_t(year) * 13 + month) * 32 + day) * 24 + hour) * 60 + minute) * 61 + second;
  }
};

// The local date and time of t.
LocalDateTime localDateTimeOf(std::time_t t);

class DateParser {
 public:
  explicit DateParser(LocaleFormats formats);
  std::optional<std::time_t> parse(std::string_view text) const;
  // The same text read without the zone rules: far cheaper than parse() where the times are
  // only compared with each other, as a search compares every record's date with its bounds.
  std::optional<LocalDateTime> parseLocal(std::string_view text) const;

 private:
  bool read(std::string_view text, struct tm &tm) const;

  std::vector<std::string> m_dateFormats;
  std::vector<std::string> m_timeFormats;
};

// The first second of the local day that t falls on, and of the local day after it (the zone
// rules of those days decide, so a day with a clock change is as long as it is).
std::time_t localDayStart(std::time_t t);
std::time_t nextLocalDayStart(std::time_t t);

// The first second of a local day given as yyyy-mm-dd (the month and day of one or two digits);
// nothing for any other text or a day that does not exist.
std::optional<std::time_t> parseIsoDay(std::string_view text);

}  // namespace platform
