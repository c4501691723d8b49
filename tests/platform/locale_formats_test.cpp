#include "platform/locale_formats.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/tree_fixture.h"

namespace {

using fixture::utc;
using platform::DateFormatter;
using platform::LocaleFormats;

const LocaleFormats kDayMonthYear{"%d.%m.%Y", "%H:%M:%S"};

struct DateCase {
  const char *zone;
  std::time_t time;
  const char *expected;
};

const DateCase kDateCases[] = {
    {"UTC0", utc(1999, 12, 24, 13, 45, 3), "24.12.1999 13:45:02"},  // the odd second is dropped
    {"UTC0", utc(1999, 12, 24, 10, 0, 1), "24.12.1999 10:00:00"},
    {"UTC0", utc(1999, 12, 24, 0, 0, 0), "24.12.1999"},  // midnight: the date alone
    {"UTC0", utc(1999, 12, 24, 0, 0, 1), "24.12.1999"},  // 00:00:01 becomes midnight
    {"UTC0", utc(1999, 12, 24, 23, 59, 59), "24.12.1999 23:59:58"},
    {"UTC0", utc(1980, 1, 1, 0, 0, 0), "01.01.1980"},       // the first time the form holds
    {"UTC0", utc(1979, 12, 31, 23, 59, 59), "01.01.1980"},  // earlier: the first time
    {"UTC0", 0, "01.01.1980"},
    {"UTC0", -1'000'000'000, "01.01.1980"},
    {"UTC0", utc(2107, 12, 31, 23, 59, 59), "31.12.2107 23:59:58"},  // the last time the form holds
    {"UTC0", utc(2108, 1, 1, 0, 0, 0), "31.12.2107 23:59:58"},       // later: the last time
    {"UTC0", std::numeric_limits<std::time_t>::max(), "31.12.2107 23:59:58"},
    {"UTC0", std::numeric_limits<std::time_t>::min(), "01.01.1980"},
    // Local time by the zone's rules for that very date, daylight saving included.
    {"CET-1CEST,M3.5.0,M10.5.0/3", utc(2020, 7, 1, 12, 0, 0), "01.07.2020 14:00:00"},
    {"CET-1CEST,M3.5.0,M10.5.0/3", utc(2020, 1, 15, 12, 0, 0), "15.01.2020 13:00:00"},
    {"CET-1CEST,M3.5.0,M10.5.0/3", utc(2020, 3, 28, 23, 0, 0), "29.03.2020"},  // local midnight
    // The range is one of local times: 23:30 UTC on the last day of 1979 is already 1980 in Prague,
    // and 23:59 UTC on the last day of 2107 is still the evening in New York.
    {"CET-1CEST,M3.5.0,M10.5.0/3", utc(1979, 12, 31, 23, 30, 0), "01.01.1980 00:30:00"},
    {"EST5", utc(2107, 12, 31, 23, 59, 59), "31.12.2107 18:59:58"},
    {"EST5", utc(1980, 1, 1, 3, 0, 0), "01.01.1980"},  // 22:00 on the last evening of 1979
};

TEST(DateFormatter, Cases) {
  for (const DateCase &c : kDateCases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.time));
    fixture::ScopedEnv zone("TZ", c.zone);
    DateFormatter dates(kDayMonthYear);
    EXPECT_EQ(dates.format(c.time), c.expected);
  }
}

TEST(DateFormatter, DayCacheFollowsEveryChangeOfDay) {
  fixture::ScopedEnv zone("TZ", "UTC0");
  DateFormatter dates(kDayMonthYear);
  // One formatter for a whole scan: the date text must change with every day, back and forth,
  // and at the clamp, which lies on a day of its own.
  EXPECT_EQ(dates.format(utc(2001, 2, 3, 4, 5, 6)), "03.02.2001 04:05:06");
  EXPECT_EQ(dates.format(utc(2001, 2, 4, 4, 5, 6)), "04.02.2001 04:05:06");
  EXPECT_EQ(dates.format(utc(2001, 2, 3, 0, 0, 0)), "03.02.2001");
  EXPECT_EQ(dates.format(utc(2002, 2, 3, 7, 0, 0)), "03.02.2002 07:00:00");
  EXPECT_EQ(dates.format(utc(2001, 3, 3, 7, 0, 0)), "03.03.2001 07:00:00");
  EXPECT_EQ(dates.format(0), "01.01.1980");
  EXPECT_EQ(dates.format(utc(1980, 1, 1, 12, 0, 0)), "01.01.1980 12:00:00");
  EXPECT_EQ(dates.format(utc(2200, 1, 1)), "31.12.2107 23:59:58");
  EXPECT_EQ(dates.format(utc(2107, 12, 31, 1, 2, 3)), "31.12.2107 01:02:02");
}

TEST(DateFormatter, KeepsTheShapeOfOtherLocales) {
  fixture::ScopedEnv zone("TZ", "UTC0");
  DateFormatter american({"%m/%d/%Y", "%I:%M:%S %p"});
  EXPECT_EQ(american.format(utc(1999, 12, 24, 13, 45, 3)), "12/24/1999 01:45:02 PM");
  EXPECT_EQ(american.format(utc(1999, 12, 24, 0, 0, 1)), "12/24/1999");
  DateFormatter czech({"%-d.%-m.%Y", "%k:%M:%S"});
  EXPECT_EQ(czech.format(utc(2003, 4, 5, 6, 7, 9)), "5.4.2003  6:07:08");
}

TEST(LocaleFormats, ComeFromTheUsersTimeLocale) {
  fixture::ScopedEnv all("LC_ALL", "C");
  const LocaleFormats c = LocaleFormats::fromLocale();
  EXPECT_EQ(c.shortDate, "%m/%d/%y");
  EXPECT_EQ(c.longTime, "%H:%M:%S");
  // A locale that is not installed leaves the process's own (here C), never empty formats.
  fixture::ScopedEnv missing("LC_ALL", "xx_NOWHERE.UTF-8");
  const LocaleFormats fallback = LocaleFormats::fromLocale();
  EXPECT_EQ(fallback.shortDate, "%m/%d/%y");
  EXPECT_EQ(fallback.longTime, "%H:%M:%S");
}

}  // namespace

namespace {

// A date text reads back as the time it was written from, in the formats it was written in and
// in the common ones; anything else does not read.
TEST(DateParser, ReadsWhatTheFormatterWrites) {
  const platform::LocaleFormats czech{"%-d.%-m.%Y", "%k:%M:%S"};
  const platform::LocaleFormats american{"%m/%d/%Y", "%I:%M:%S %p"};
  for (const platform::LocaleFormats &formats : {czech, american, platform::LocaleFormats{"%m/%d/%y", "%H:%M:%S"}}) {
    SCOPED_TRACE(formats.shortDate);
    platform::DateFormatter dates(formats);
    const platform::DateParser parser(formats);
    for (const std::time_t t : {std::time_t(946684800), std::time_t(1000000000), std::time_t(1700000000 + 3601 * 7)}) {
      struct tm tm;
      ::localtime_r(&t, &tm);
      const std::time_t even = t - (tm.tm_sec & 1);
      EXPECT_EQ(parser.parse(dates.format(t)), std::optional<std::time_t>(even)) << dates.format(t);
    }
  }
  const platform::DateParser parser(czech);
  struct tm midnight {};
  midnight.tm_year = 2000 - 1900;
  midnight.tm_mon = 0;
  midnight.tm_mday = 2;
  midnight.tm_isdst = -1;
  const std::time_t second = ::mktime(&midnight);
  for (const char *text : {"2.1.2000", "2000-01-02", "01/02/00", "02.01.2000 00:00:00"})
    EXPECT_EQ(parser.parse(text), std::optional<std::time_t>(second)) << text;
  for (const char *text : {"", "yesterday", "2.1.2000 x", "2.1.2000 10:00", "32.1.2000", "2.1.2000 25:00:00"})
    EXPECT_EQ(parser.parse(text), std::nullopt) << text;
}

}  // namespace
