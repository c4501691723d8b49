// A stored date text is read as the local time it names, or not at all: a day the calendar does
// not have, a second past 59 and an hour that summer time skips do not parse, and a two-digit
// year is one of the years a catalog holds, in every reader of the dates.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "platform/locale_formats.h"
#include "tests/support/tree_fixture.h"

namespace {

struct DateCase {
  const char *text;
  const char *local;  // "yyyy-mm-dd hh:mm:ss" in Prague, or nullptr: it does not parse
};

// The Czech short date and long time; the catalogs of other locales by the fallbacks.
const DateCase kCases[] = {
    {"24.12.1999 13:45:02", "1999-12-24 13:45:02"},
    {"24.12.1999", "1999-12-24 00:00:00"},
    {"29.2.2016 10:00:00", "2016-02-29 10:00:00"},
    {"29.2.2000", "2000-02-29 00:00:00"},          // a century divisible by 400 leaps
    {"31.2.2015", nullptr},                        // not 3 March
    {"29.2.2015", nullptr},                        // not 1 March
    {"29.2.2100", nullptr},                        // a century that does not leap
    {"31.4.2015 10:00:00", nullptr},
    {"0.5.2015", nullptr},
    {"1.13.2015", nullptr},
    {"1.1.2015 10:00:59", "2015-01-01 10:00:59"},
    {"1.1.2015 10:00:60", nullptr},
    {"1.1.2015 10:00:61", nullptr},
    {"1.1.2015 24:00:00", nullptr},
    {"1.1.2015 10:60:00", nullptr},
    {"2015-02-28 23:59:58", "2015-02-28 23:59:58"},
    {"2015-02-29", nullptr},
    {"2016-02-30 10:00:00", nullptr},
    {"02/28/15 10:00:00", "2015-02-28 10:00:00"},  // m/d/yy of the C locale
    {"02/30/15", nullptr},
    {"02/29/16", "2016-02-29 00:00:00"},
    {"06/01/69", "2069-06-01 00:00:00"},            // a two-digit year of the stored range, not 1969
    {"06/01/80", "1980-06-01 00:00:00"},
    {"12/31/79 23:59:58", "2079-12-31 23:59:58"},
    {"5.5.15", "2015-05-05 00:00:00"},              // two digits in place of four: not the year 15
    {"5.5.99 8:00:00", "1999-05-05 08:00:00"},
    {"15-05-05", "2015-05-05 00:00:00"},
    {"1.1.1965 10:00:00", "1965-01-01 10:00:00"},   // four digits are the year they say
    {"31.3.2024 2:30:00", nullptr},                 // the hour summer time skips
    {"31.3.2024 3:00:00", "2024-03-31 03:00:00"},
    {"27.10.2024 2:30:00", "2024-10-27 02:30:00"},  // the hour it repeats is real
    {"not a date", nullptr},
    {"", nullptr},
};

std::optional<std::string> localText(std::optional<std::time_t> t) {
  if (!t) return std::nullopt;
  struct tm tm;
  ::localtime_r(&*t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return std::string(text);
}

std::optional<std::string> expected(const DateCase &c) {
  return c.local != nullptr ? std::optional<std::string>(c.local) : std::nullopt;
}

TEST(DateParser, ReadsOnlyRealLocalTimes) {
  const fixture::ScopedEnv prague("TZ", "Europe/Prague");
  const platform::LocaleFormats czech{"%-d.%-m.%Y", "%-H:%M:%S"};
  const platform::DateParser parser(czech);
  platform::DateReader reader(czech);
  for (const DateCase &c : kCases) {
    EXPECT_EQ(localText(parser.parse(c.text)), expected(c)) << c.text;
    for (int round = 0; round < 2; ++round)  // the second time from what the reader kept
      EXPECT_EQ(localText(reader.parse(c.text)), expected(c)) << c.text;
  }
}

// The C locale writes m/d/yy: its own dates read back in the years they were written.
TEST(DateParser, ReadsTheTwoDigitYearsOfTheCLocaleInTheStoredRange) {
  const fixture::ScopedEnv prague("TZ", "Europe/Prague");
  const platform::LocaleFormats c{"%m/%d/%y", "%H:%M:%S"};
  platform::DateFormatter formatter(c);
  const platform::DateParser parser(c);
  for (const char *local : {"1980-01-01 10:00:00", "1999-12-31 23:59:58", "2000-01-01 00:00:02",
                            "2069-06-01 12:00:00", "2079-12-31 23:59:58"}) {
    struct tm tm {};
    ASSERT_TRUE(::strptime(local, "%Y-%m-%d %H:%M:%S", &tm));
    tm.tm_isdst = -1;
    const std::time_t t = ::mktime(&tm);
    EXPECT_EQ(localText(parser.parse(formatter.format(t))), std::optional<std::string>(local)) << formatter.format(t);
  }
}

}  // namespace
