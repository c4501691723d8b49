// The date reader that keeps what it learnt of each day reads every text as the parser does,
// on the days that summer time begins and ends too.
#include <gtest/gtest.h>

#include <string>

#include "platform/locale_formats.h"
#include "tests/support/tree_fixture.h"

namespace {

TEST(DateReader, ReadsEveryTextAsTheParserDoes) {
  fixture::ScopedEnv prague("TZ", "Europe/Prague");
  const platform::LocaleFormats czech{"%-d.%-m.%Y", "%-H:%M:%S"};
  const platform::DateParser parser(czech);
  platform::DateReader reader(czech);
  const char *texts[] = {
      "24.12.1999 13:45:02", "24.12.1999",           "24.12.1999 0:00:02", "24.12.1999 23:59:58",
      "31.3.2024 1:59:58",   "31.3.2024 2:30:00",    "31.3.2024 3:00:00",  "31.3.2024",  // summer time begins
      "27.10.2024 2:30:00",  "27.10.2024 3:30:00",   "27.10.2024 1:00:00",               // and ends
      "2024-06-01 12:00:00", "6/1/24 12:00:00",      "31.2.2000 10:00:00", "1.1.2000 24:00:00",
      "1.1.2000 1:2:3",      "1.1.2000  1:02:03",    "not a date",         "",
      "1.1.2000 ",           "1.1.2000 12:00:00 PM",
  };
  for (int round = 0; round < 2; ++round)  // the second time from what the reader kept
    for (const char *text : texts) EXPECT_EQ(reader.parse(text), parser.parse(text)) << text;
}

}  // namespace
