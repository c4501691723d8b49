// Date texts in the user's short date and long time formats.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// Has the C library read the local time zone once for the process's life (TZ set to the system's
// zone where it is unset, the same zone): without it every mktime, here and in the libraries
// such as libarchive's for zip dates, looks at /etc/localtime again. Call at the start of main.
void keepTimeZoneOfStart();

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
// read, and it must name a real local time: no 31.2., no 29.2. of a common year, no second past
// 59, no time in the hour that summer time skips. A two-digit year is one of 1980..2079. The
// result is the time of that local date and time.
// It keeps no state: one parser may serve several threads.
class DateParser {
 public:
  explicit DateParser(LocaleFormats formats);
  std::optional<std::time_t> parse(std::string_view text) const;
  // The fields of a date text alone (no time), by the same formats.
  std::optional<struct tm> parseDate(const std::string &dateText) const;

 private:
  std::vector<std::string> m_dateFormats;
  std::vector<std::string> m_timeFormats;
};

// The same reading for one thread that reads many texts, such as every date of a catalog: it
// keeps what it learnt of each day, since a catalog has few days and the system's conversion
// of a local time (mktime) asks for the zone file anew at every call.
class DateReader {
 public:
  explicit DateReader(LocaleFormats formats) : m_parser(std::move(formats)) {}
  std::optional<std::time_t> parse(std::string_view text);

 private:
  struct Day {
    bool parsed = false;
    bool uniform = false;         // one offset from UTC the whole day (no change of summer time)
    std::time_t utcDayStart = 0;  // the day's 00:00:00 local time
  };
  const Day &dayOf(std::string_view dateText);

  DateParser m_parser;
  std::unordered_map<std::string, Day> m_days;
  const std::pair<const std::string, Day> *m_lastDay = nullptr;  // the day asked for last
};

// The first second of the local day that t falls on, and of the local day after it (the zone
// rules of those days decide, so a day with a clock change is as long as it is).
std::time_t localDayStart(std::time_t t);
std::time_t nextLocalDayStart(std::time_t t);

// The first second of a local day given as yyyy-mm-dd (the month and day of one or two digits);
// nothing for any other text or a day that does not exist.
std::optional<std::time_t> parseIsoDay(std::string_view text);

// A time as ISO 8601 local time without a zone, as programs read dates: "2022-09-20T10:22:50".
std::string isoLocalTime(std::time_t t);
// A time in UTC as "2027-01-04T21:18:45Z", and such a text read back (nullopt for any other).
std::string isoUtcTime(std::time_t t);
std::optional<std::time_t> parseIsoUtcTime(std::string_view text);

}  // namespace platform
