#include "platform/locale_formats.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace platform {

void keepTimeZoneOfStart() {
  if (std::getenv("TZ") == nullptr) ::setenv("TZ", ":/etc/localtime", 0);
  ::tzset();
}


namespace {

// The two-second date-and-time form holds 1.1.1980 00:00:00 to 31.12.2107 23:59:58.
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;

struct tm clampedTm(int year) {
  struct tm tm {};
  tm.tm_year = year - 1900;
  tm.tm_mon = year == kFirstYear ? 0 : 11;
  tm.tm_mday = year == kFirstYear ? 1 : 31;
  if (year == kLastYear) {
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
  }
  // Weekday and day of the year, for formats that show them; timegm only normalises the fields.
  struct tm copy = tm;
  ::timegm(&copy);
  tm.tm_wday = copy.tm_wday;
  tm.tm_yday = copy.tm_yday;
  tm.tm_isdst = -1;
  return tm;
}

// Local time of t as the two-second form holds it: seconds even, clamped to its range.
struct tm twoSecondLocalTime(std::time_t t) {
  struct tm tm;
  if (::localtime_r(&t, &tm) == nullptr) return clampedTm(t < 0 ? kFirstYear : kLastYear);
  const int year = tm.tm_year + 1900;
  if (year < kFirstYear) return clampedTm(kFirstYear);
  if (year > kLastYear) return clampedTm(kLastYear);
  tm.tm_sec &= ~1;
  if (tm.tm_sec > 58) tm.tm_sec = 58;  // a leap second
  return tm;
}

void appendFormatted(std::string &out, const std::string &format, const struct tm &tm) {
  std::array<char, 256> buffer;
  const std::size_t n = std::strftime(buffer.data(), buffer.size(), format.c_str(), &tm);
  out.append(buffer.data(), n);
}

std::string langinfoText(nl_item item, locale_t locale) {
  const char *text = locale != nullptr ? ::nl_langinfo_l(item, locale) : ::nl_langinfo(item);
  return text != nullptr ? text : "";
}

}  // namespace

LocaleFormats LocaleFormats::fromLocale() {
  // The user's own LC_TIME from the environment, whether or not the process has called
  // setlocale; when it is not installed, the process's current locale.
  locale_t user = ::newlocale(LC_TIME_MASK, "", nullptr);
  LocaleFormats formats{langinfoText(D_FMT, user), langinfoText(T_FMT, user)};
  if (user != nullptr) ::freelocale(user);
  return formats;
}

DateFormatter::DateFormatter(LocaleFormats formats) : m_formats(std::move(formats)) {}

std::string DateFormatter::format(std::time_t t) {
  const struct tm tm = twoSecondLocalTime(t);
  // Entries of one disc share few days: format the date once per day.
  const int dayKey = (tm.tm_year * 12 + tm.tm_mon) * 31 + tm.tm_mday;
  if (dayKey != m_cachedDayKey) {
    m_cachedDate.clear();
    appendFormatted(m_cachedDate, m_formats.shortDate, tm);
    m_cachedDayKey = dayKey;
  }
  std::string text = m_cachedDate;
  if (tm.tm_hour != 0 || tm.tm_min != 0 || tm.tm_sec != 0) {
    text.push_back(' ');
    appendFormatted(text, m_formats.longTime, tm);
  }
  return text;
}

namespace {

void addOnce(std::vector<std::string> &formats, const std::string &format) {
  if (!format.empty() && std::find(formats.begin(), formats.end(), format) == formats.end()) formats.push_back(format);
}

// strptime reads the numbers of the GNU forms without padding flags ("%-d", "%_H") as the plain
// ones, which take one or two digits.
std::string withoutPaddingFlags(std::string format) {
  for (std::size_t at = format.find('%'); at != std::string::npos && at + 1 < format.size();
       at = format.find('%', at + 2)) {
    if (format[at + 1] == '-' || format[at + 1] == '_' || format[at + 1] == '0') format.erase(at + 1, 1);
  }
  return format;
}

// The rest of `text` after reading `format` from it, or nullptr when it does not fit.
const char *readFormat(const char *text, const std::string &format, struct tm &tm) {
  return ::strptime(text, format.c_str(), &tm);
}

}  // namespace

DateParser::DateParser(LocaleFormats formats) {
  addOnce(m_dateFormats, withoutPaddingFlags(formats.shortDate));
  for (const char *fallback : {"%d.%m.%Y", "%Y-%m-%d", "%m/%d/%y"}) addOnce(m_dateFormats, fallback);
  addOnce(m_timeFormats, withoutPaddingFlags(formats.longTime));
  addOnce(m_timeFormats, "%H:%M:%S");
}

namespace {

// A two-digit year names the year of the stored form's range (1980 to 2107) that ends with those
// digits, the earlier one where two do: 80..99 are 1980..1999, 00..79 are 2000..2079.
int yearOfTwoDigits(int twoDigits) { return twoDigits >= 80 ? 1900 + twoDigits : 2000 + twoDigits; }

int daysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 1 && leap ? 29 : kDays[month];
}

bool writesTwoDigitYear(const std::string &format) {
  return format.find("%y") != std::string::npos || format.find("%D") != std::string::npos;
}

// Reads a date by `format` into `tm`: the rest of the text, or nullptr. The year is taken by the
// rule above when the format writes two digits, or when the text gave fewer than three ("5.5.15"
// read as d.m.yyyy); a day the calendar does not have (31.2., 29.2. of a common year) is refused.
const char *readDate(const char *text, const std::string &format, struct tm &tm) {
  const char *rest = readFormat(text, format, tm);
  if (rest == nullptr) return nullptr;
  const int year = tm.tm_year + 1900;
  if (writesTwoDigitYear(format) || (year >= 0 && year < 100)) tm.tm_year = yearOfTwoDigits(year % 100) - 1900;
  if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > daysInMonth(tm.tm_year + 1900, tm.tm_mon))
    return nullptr;
  return rest;
}

// Whether mktime kept the local date and time it was given: it moves a second of 60 or 61 into
// the next minute, and a time in the hour that summer time skips out of it.
bool sameLocalTime(const struct tm &given, const struct tm &made) {
  return given.tm_year == made.tm_year && given.tm_mon == made.tm_mon && given.tm_mday == made.tm_mday &&
         given.tm_hour == made.tm_hour && given.tm_min == made.tm_min && given.tm_sec == made.tm_sec;
}

}  // namespace

namespace {

// "H:MM:SS" or "HH:MM:SS", the time of the last format every parser tries: its seconds since
// midnight, or -1.
int plainTimeOfDay(std::string_view text) {
  auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  const std::size_t hourDigits = digit(1) ? 2 : 1;
  if (!digit(0) || text.size() != hourDigits + 6 || text[hourDigits] != ':' || text[hourDigits + 3] != ':') return -1;
  for (std::size_t i : {hourDigits + 1, hourDigits + 2, hourDigits + 4, hourDigits + 5})
    if (!digit(i)) return -1;
  auto number = [&](std::size_t at, std::size_t n) {
    return n == 1 ? text[at] - '0' : (text[at] - '0') * 10 + text[at + 1] - '0';
  };
  const int hour = number(0, hourDigits), minute = number(hourDigits + 1, 2), second = number(hourDigits + 4, 2);
  if (hour > 23 || minute > 59 || second > 59) return -1;
  return hour * 3600 + minute * 60 + second;
}

}  // namespace

const DateReader::Day &DateReader::dayOf(std::string_view dateText) {
  if (m_lastDay != nullptr && m_lastDay->first == dateText) return m_lastDay->second;
  if (m_days.size() > 4096) {  // bounded, whatever a file holds
    m_days.clear();
    m_lastDay = nullptr;
  }
  const auto [it, added] = m_days.try_emplace(std::string(dateText));
  m_lastDay = &*it;
  Day &day = it->second;
  if (!added) return day;
  const std::optional<struct tm> fields = m_parser.parseDate(it->first);
  if (!fields) return day;
  day.parsed = true;
  // The offset at noon, checked at both ends of the day with the zone rules of each.
  struct tm noon = *fields;
  noon.tm_hour = 12;
  const std::time_t utcNoon = ::timegm(&noon);
  struct tm local;
  if (::localtime_r(&utcNoon, &local) == nullptr) return day;
  const long offset = local.tm_gmtoff;
  const std::time_t start = utcNoon - 12 * 3600 - offset;
  struct tm atStart, atEnd;
  const std::time_t end = start + 86399;
  day.uniform = ::localtime_r(&start, &atStart) != nullptr && ::localtime_r(&end, &atEnd) != nullptr &&
                atStart.tm_gmtoff == offset && atEnd.tm_gmtoff == offset && atStart.tm_hour == 0;
  day.utcDayStart = start;
  return day;
}

std::optional<struct tm> DateParser::parseDate(const std::string &dateText) const {
  for (const std::string &dateFormat : m_dateFormats) {
    struct tm tm {};
    const char *rest = readDate(dateText.c_str(), dateFormat, tm);
    if (rest != nullptr && *rest == '\0') return tm;
  }
  return std::nullopt;
}

std::optional<std::time_t> DateReader::parse(std::string_view text) {
  // The common texts: a date alone, or with a plain time, on a day of one offset.
  const std::size_t blank = text.find(' ');
  const int seconds = blank == std::string_view::npos ? 0 : plainTimeOfDay(text.substr(blank + 1));
  if (seconds >= 0) {
    const Day &day = dayOf(text.substr(0, blank));
    if (day.parsed && day.uniform) return day.utcDayStart + seconds;
  }
  return m_parser.parse(text);
}

std::optional<std::time_t> DateParser::parse(std::string_view text) const {
  // strptime reads a C string: a catalog's date text (at most 19 bytes as loaded) is copied onto
  // the stack, so that a search that parses every record's date allocates nothing.
  char small[64];
  std::string large;
  const char *copy = small;
  if (text.size() < sizeof small) {
    text.copy(small, text.size());
    small[text.size()] = '\0';
  } else {
    large.assign(text);
    copy = large.c_str();
  }
  for (const std::string &dateFormat : m_dateFormats) {
    struct tm tm {};
    const char *rest = readDate(copy, dateFormat, tm);
    if (rest == nullptr) continue;
    if (*rest != '\0') {
      if (*rest != ' ') continue;
      const char *time = nullptr;
      for (const std::string &timeFormat : m_timeFormats) {
        struct tm withTime = tm;
        time = readFormat(rest + 1, timeFormat, withTime);
        if (time != nullptr && *time == '\0') {
          tm = withTime;
          break;
        }
        time = nullptr;
      }
      if (time == nullptr) continue;
    }
    tm.tm_isdst = -1;  // the zone rules of that date decide
    struct tm made = tm;
    const std::time_t t = ::mktime(&made);
    if (t != std::time_t(-1) && sameLocalTime(tm, made)) return t;
  }
  return std::nullopt;
}

namespace {

std::time_t dayStartPlus(std::time_t t, int days) {
  struct tm tm;
  if (::localtime_r(&t, &tm) == nullptr) return t;
  tm.tm_mday += days;
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  tm.tm_isdst = -1;
  return ::mktime(&tm);
}

}  // namespace

std::time_t localDayStart(std::time_t t) { return dayStartPlus(t, 0); }
std::time_t nextLocalDayStart(std::time_t t) { return dayStartPlus(t, 1); }

std::optional<std::time_t> parseIsoDay(std::string_view text) {
  int year = 0, month = 0, day = 0;
  int digits[3] = {0, 0, 0};
  int part = 0;
  for (const char c : text) {
    if (c == '-' && part < 2 && digits[part] > 0) {
      ++part;
    } else if (c >= '0' && c <= '9' && digits[part] < (part == 0 ? 4 : 2)) {
      int &value = part == 0 ? year : part == 1 ? month : day;
      value = value * 10 + (c - '0');
      ++digits[part];
    } else {
      return std::nullopt;
    }
  }
  if (part != 2 || digits[0] != 4 || digits[2] == 0) return std::nullopt;
  struct tm tm {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_isdst = -1;
  const std::time_t t = ::mktime(&tm);
  // mktime moves 2021-02-30 onto March: such a day does not exist.
  if (t == std::time_t(-1) || tm.tm_mday != day || tm.tm_mon != month - 1) return std::nullopt;
  return t;
}

std::string isoLocalTime(std::time_t t) {
  struct tm local {};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

std::string isoUtcTime(std::time_t t) {
  struct tm utc {};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::optional<std::time_t> parseIsoUtcTime(std::string_view text) {
  struct tm utc {};
  const std::string copy(text);
  const char *end = ::strptime(copy.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc);
  if (end == nullptr || *end != '\0') return std::nullopt;
  return ::timegm(&utc);
}

}  // namespace platform
