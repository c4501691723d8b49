// A narrowed search: each filter, exclusions, combinations and dates that do not parse, over a
// small shelf, the same in the open catalog and over the shelf's files; and a
// filter with nothing set changes no hit.
#include "catalog/search_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/images.h"
#include "catalog/loader.h"
#include "catalog/records.h"
#include "catalog/search_walk.h"
#include "catalog/shelf_search.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;
using Hits = std::vector<std::string>;  // "catalog|path and name", in order

// alfa: names in both encodings, sizes of every kind (2 GiB written negative, a line that is no number), dates in every
// form the catalogs hold (with and without a time, yyyy-mm-dd, m/d/yy, one that is no date).
// beta: two files of exactly 1.5 KiB, and 4 GiB written as 0.
void writeShelf(const fixture::TempDir &dir) {
  // The first {""} closes FOTO's listing and the second closes the root, so song.mp3 and setup.exe
  // lie in the root, after the directory. The order of the entries is the order of the hits, so an
  // entry added, moved or renamed here changes the lists in queries(). In the Windows-1250 name
  // each hex escape must be followed by a character that is no hex digit, or the compiler takes
  // that character into the escape.
  testsupport::writeCatalog(dir / "alfa.cd", concat({{"Alfa", "Majitel"},
                                                     fileEntry("README.TXT", "10", "24.12.1999 13:45:02"),
                                                     dirEntry("FOTO", "2.2.2002 10:00:00"),
                                                     fileEntry("pláž.jpg", "2483110", "17.8.2024 14:32:10"),
                                                     fileEntry("panorama.bmp", "8294454", "17.8.2024"),
                                                     fileEntry("velký.avi", "-2147483648", "3.1.2021 9:00:00"),
                                                     fileEntry("po\x9Akozen\xFD.jpg", "abc", "nikdy"),  // Windows-1250
                                                     {""},
                                                     fileEntry("song.mp3", "5000000", "2021-03-05 12:00:00"),
                                                     fileEntry("setup.exe", "1024", "1/2/03"),
                                                     {""}}));
  // smlouva.bak, two seconds before midnight, shows that an upper bound takes in the whole day;
  // obraz.iso, dated the next day, shows that it stops there.
  testsupport::writeCatalog(dir / "beta.cd", concat({{"Beta", "Majitel"},
                                                     dirEntry("DOKUMENTY", "1.6.2010 8:00:00"),
                                                     fileEntry("smlouva.pdf", "1536", "1.6.2010"),
                                                     fileEntry("smlouva.bak", "1536", "1.6.2010 23:59:58"),
                                                     {""},
                                                     fileEntry("obraz.iso", "0", "2.6.2010"),
                                                     {""}}));
}

// Reads the days that the rows of queries() give as text, day first. The static local is built on
// the first call and shared by later ones.
const platform::DateParser &dates() {
  static const platform::DateParser parser(platform::LocaleFormats{"%d.%m.%Y", "%H:%M:%S"});
  return parser;
}
// The text must be one the parser can read, since the result is dereferenced unchecked. A time in
// the text does not count: a lower bound of "17.8.2024 15:00:00" must still let in pláž.jpg of
// 14:32:10.
std::time_t dayStart(const char *text) { return *catalog::dayStartOfText(dates(), text); }
std::time_t dayAfter(const char *text) { return *catalog::dayAfterText(dates(), text); }

// The search of each catalog after opening it, from its root, as the dialog runs it.
Hits searchOpened(const fixture::TempDir &dir, const std::vector<std::string> &names, const std::string &typed,
                  const catalog::SearchFilterSettings &settings) {
  Hits hits;
  for (const std::string &name : names) {
    // Loading fills the global table that the walk below reads, so each catalog must be searched
    // before the next one is loaded.
    catalog::LoadCatalog(dir / (name + ".cd"));
    // The walk covers only what lies at or below CurrentPath. A path left by another test would
    // narrow the search to that directory, or to nothing if this catalog has no such directory.
    catalog::CurrentPath.clear();
    catalog::SearchQuery query(typed, settings);
    // Hits come in table order. A directory is reported under its parent's path with its name in
    // brackets, "[FOTO]", while the paths of its entries are written without them, "FOTO\\".
    for (catalog::SearchWalk walk; walk.inRange(); walk.advance())
      if (walk.matches(query)) hits.push_back(name + "|" + walk.trackedPath() + walk.record().Name.str());
  }
  return hits;
}

// The same over the shelf's files, as "Ve všech CD" runs it.
Hits searchShelf(const fixture::TempDir &dir, const std::vector<std::string> &names, const std::string &typed,
                 const catalog::SearchFilterSettings &settings) {
  std::vector<std::string> paths;
  // Without the ".cd" that LoadCatalog is given above. The paths keep the order of names, which
  // the index lookup below relies on.
  for (const std::string &name : names) paths.push_back(dir / name);
  catalog::ShelfSearch search(paths, typed, 30000, 2, settings);
  // The hits are taken only once the search has finished; taken sooner, the list could be short.
  search.wait();
  std::vector<catalog::ShelfHit> found;
  search.take(found);
  Hits hits;
  // h.catalog is an index into paths, and so into names as well. The text is put together just as
  // in searchOpened, so that one expected list serves both searches.
  for (const catalog::ShelfHit &h : found) hits.push_back(names[h.catalog] + "|" + h.hit.trackedPath + h.hit.name);
  return hits;
}

// One row of the table: a pattern and a filter, with the hits both searches must give, alfa's
// before beta's. The text in what names the row when a check fails.
struct Query {
  const char *what;
  std::string pattern;
  catalog::SearchFilterSettings settings;
  Hits hits;
};

// Both bounds are inclusive, and std::nullopt leaves a side open: sizes(1536, 1536) finds files of
// exactly 1536 bytes.
catalog::SearchFilterSettings sizes(std::optional<std::uint64_t> min, std::optional<std::uint64_t> max) {
  catalog::SearchFilterSettings settings;
  settings.minSize = min;
  settings.maxSize = max;
  return settings;
}
// The range is half open: from is inside, before is not. For a range that includes its last day,
// pass dayAfter() of that day as before.
catalog::SearchFilterSettings days(std::optional<std::time_t> from, std::optional<std::time_t> before) {
  catalog::SearchFilterSettings settings;
  settings.from = from;
  settings.before = before;
  return settings;
}
// Each name must be a known picture group, as the result is dereferenced unchecked. Groups add up:
// a file passes if it belongs to one of them, so "video" with "programs" gives both velký.avi and
// setup.exe.
catalog::SearchFilterSettings groups(std::initializer_list<const char *> names) {
  catalog::SearchFilterSettings settings;
  for (const char *name : names) settings.addImage(*catalog::pictureGroupImage(name));
  return settings;
}
// Takes settings by value and returns them, so calls can be nested, as in excluding({"*.bak"},
// ofKind(...)). The patterns replace exclusions already in settings; they are not added to them.
catalog::SearchFilterSettings excluding(std::vector<std::string> patterns,
                                        catalog::SearchFilterSettings settings = {}) {
  settings.excluded = std::move(patterns);
  return settings;
}
catalog::SearchFilterSettings ofKind(catalog::EntryKind kind, catalog::SearchFilterSettings settings = {}) {
  settings.kind = kind;
  return settings;
}

std::vector<Query> queries() {
  // 64-bit, so that 2 * k * M is 2147483648 (2 GiB) and 5 * k * M is 5 GiB without overflow. M is
  // computed from k, so k has to come first.
  const std::uint64_t k = 1024, M = k * k;
  // The parts of this filter must all hold: song.mp3 is large enough but no picture, and the
  // picture whose size is "abc" fails the size bound.
  catalog::SearchFilterSettings pictures2024 = groups({"pictures"});
  pictures2024.minSize = M;
  pictures2024.from = dayStart("17.8.2024");
  // The lists are compared as a whole, order included. A size bound drops directories, but a date
  // bound keeps those whose own date fits, such as [FOTO] of 2.2.2002. The pattern is tried on the
  // name and not on the path: "o" finds FOTO\\panorama.bmp but not FOTO\\pláž.jpg.
  return {
      {"bez: no picture",
       "*.*",
       excluding({"*.jpg"}),
       {"alfa|README.TXT", "alfa|[FOTO]", "alfa|FOTO\\panorama.bmp", "alfa|FOTO\\velký.avi", "alfa|song.mp3",
        "alfa|setup.exe", "beta|[DOKUMENTY]", "beta|DOKUMENTY\\smlouva.pdf", "beta|DOKUMENTY\\smlouva.bak",
        "beta|obraz.iso"}},
      {"bez a bracket: no directory, several exclusions",
       "o",
       excluding({"[", "*.iso"}),
       {"alfa|FOTO\\panorama.bmp", "alfa|FOTO\\po\x9Akozen\xFD.jpg", "alfa|song.mp3", "beta|DOKUMENTY\\smlouva.pdf",
        "beta|DOKUMENTY\\smlouva.bak"}},
      {"bez in Czech, either encoding of the name",
       "*.*",
       excluding({"Ž", "*ý*"}, ofKind(catalog::EntryKind::Files)),
       {"alfa|README.TXT", "alfa|FOTO\\pláž.jpg", "alfa|FOTO\\panorama.bmp", "alfa|song.mp3", "alfa|setup.exe",
        "beta|DOKUMENTY\\smlouva.pdf", "beta|DOKUMENTY\\smlouva.bak", "beta|obraz.iso"}},
      {"at least 1 MiB: no directory, no size that is no number",
       "*.*",
       sizes(M, std::nullopt),
       {"alfa|FOTO\\pláž.jpg", "alfa|FOTO\\panorama.bmp", "alfa|FOTO\\velký.avi", "alfa|song.mp3"}},
      {"at most 1 KiB, inclusive; 4 GiB reads as 0",
       "*.*",
       sizes(std::nullopt, k),
       {"alfa|README.TXT", "alfa|setup.exe", "beta|obraz.iso"}},
      {"exactly 1.5 KiB between inclusive bounds",
       "*.*",
       sizes(1536, 1536),
       {"beta|DOKUMENTY\\smlouva.pdf", "beta|DOKUMENTY\\smlouva.bak"}},
      {"2 GiB and more: the negative line read unsigned",
       "*.*",
       sizes(2 * k * M, std::nullopt),
       {"alfa|FOTO\\velký.avi"}},
      {"from a day: every date form, not the date that does not parse",
       "*.*",
       days(dayStart("1.1.2021"), std::nullopt),
       {"alfa|FOTO\\pláž.jpg", "alfa|FOTO\\panorama.bmp", "alfa|FOTO\\velký.avi", "alfa|song.mp3"}},
      {"to a day, the whole of it",
       "*.*",
       days(std::nullopt, dayAfter("1.6.2010")),
       {"alfa|README.TXT", "alfa|[FOTO]", "alfa|setup.exe", "beta|[DOKUMENTY]", "beta|DOKUMENTY\\smlouva.pdf",
        "beta|DOKUMENTY\\smlouva.bak"}},
      {"one day from its midnight to its end",
       "*.*",
       days(dayStart("17.8.2024"), dayAfter("17.8.2024")),
       {"alfa|FOTO\\pláž.jpg", "alfa|FOTO\\panorama.bmp"}},
      {"from a day typed with a time: from its midnight",
       "*.*",
       days(dayStart("17.8.2024 15:00:00"), std::nullopt),
       {"alfa|FOTO\\pláž.jpg", "alfa|FOTO\\panorama.bmp"}},
      {"to a day typed with a time: to its end",
       "*.*",
       days(dayStart("1.6.2010"), dayAfter("1.6.2010 8:00:00")),
       {"beta|[DOKUMENTY]", "beta|DOKUMENTY\\smlouva.pdf", "beta|DOKUMENTY\\smlouva.bak"}},
      {"a day given as yyyy-mm-dd",
       "*.*",
       days(*platform::parseIsoDay("2021-03-05"), std::nullopt),
       {"alfa|FOTO\\pláž.jpg", "alfa|FOTO\\panorama.bmp", "alfa|song.mp3"}},
      {"pictures: the date that does not parse passes without a date filter",
       "*.*",
       groups({"pictures"}),
       {"alfa|FOTO\\pláž.jpg", "alfa|FOTO\\panorama.bmp", "alfa|FOTO\\po\x9Akozen\xFD.jpg"}},
      {"two groups", "*.*", groups({"video", "programs"}), {"alfa|FOTO\\velký.avi", "alfa|setup.exe"}},
      {"only directories", "*.*", ofKind(catalog::EntryKind::Directories), {"alfa|[FOTO]", "beta|[DOKUMENTY]"}},
      {"only files, without what bez leaves out",
       "smlouva",
       excluding({"*.bak"}, ofKind(catalog::EntryKind::Files)),
       {"beta|DOKUMENTY\\smlouva.pdf"}},
      {"pictures of 1 MiB and more from a day",
       "*.*",
       pictures2024,
       {"alfa|FOTO\\pláž.jpg", "alfa|FOTO\\panorama.bmp"}},
      {"a filter that leaves nothing", "*.*", sizes(5 * k * M, std::nullopt), {}},
  };
}

class SearchFilterTest : public testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so each one writes its shelf into a
  // directory of its own. The members, the locale among them, are set up before this runs.
  void SetUp() override { writeShelf(m_dir); }
  // The catalogs' date texts are read in the user's format first: a fixed one for the test.
  fixture::ScopedEnv m_locale{"LC_ALL", "C"};
  fixture::TempDir m_dir;
  // The order matters: the expected lists have alfa's hits before beta's.
  const std::vector<std::string> m_names = {"alfa", "beta"};
};

TEST_F(SearchFilterTest, EachQueryGivesItsHitsInTheOpenCatalogAndOverTheShelf) {
  for (const Query &query : queries()) {
    SCOPED_TRACE(query.what);
    // Both searches are held to the same list, so a difference between them shows up as a failure
    // of one of these two lines.
    EXPECT_EQ(searchOpened(m_dir, m_names, query.pattern, query.settings), query.hits);
    EXPECT_EQ(searchShelf(m_dir, m_names, query.pattern, query.settings), query.hits);
  }
}

// With nothing set, the filter lets every hit of the pattern through, in both searches.
TEST_F(SearchFilterTest, AnEmptyFilterChangesNoHit) {
  // The comparisons below pass {} as the filter, so they mean something only if default settings
  // count as empty; the test stops here otherwise.
  ASSERT_TRUE(catalog::SearchFilterSettings().empty());
  for (const char *pattern : {"*.*", "[", "o", "*.jpg", "ž", "*", ""}) {
    SCOPED_TRACE(pattern);
    // The expected hits are not written out but collected by a walk with the bare pattern, which
    // takes no settings. This shows that the filter changes nothing; whether a pattern finds the
    // right names is for queries() to check.
    Hits unfiltered;
    for (const std::string &name : m_names) {
      catalog::LoadCatalog(m_dir / (name + ".cd"));
      catalog::CurrentPath.clear();
      catalog::SearchPattern typed(pattern);
      for (catalog::SearchWalk walk; walk.inRange(); walk.advance())
        if (walk.matches(typed)) unfiltered.push_back(name + "|" + walk.trackedPath() + walk.record().Name.str());
    }
    EXPECT_EQ(searchOpened(m_dir, m_names, pattern, {}), unfiltered);
    EXPECT_EQ(searchShelf(m_dir, m_names, pattern, {}), unfiltered);
  }
}

TEST(ParseIsoDay, TakesOnlyRealDaysAsYyyyMmDd) {
  // Set before the first parse, because the seconds expected below and the 25-hour day hold only
  // in a zone with these clock changes.
  const fixture::ScopedEnv zone("TZ", "Europe/Prague");
  const std::optional<std::time_t> day = platform::parseIsoDay("2024-08-17");
  ASSERT_TRUE(day);
  // Midnight UTC of that day is 1723852800; Prague is two hours ahead in summer, so its midnight
  // comes 7200 seconds earlier.
  EXPECT_EQ(*day, 1723845600);  // 17.8.2024 00:00 in Prague (UTC+2)
  // Month and day may have one digit; the year may not be shortened, as "24-08-17" below shows.
  EXPECT_EQ(platform::parseIsoDay("2024-8-7"), platform::parseIsoDay("2024-08-07"));
  EXPECT_EQ(platform::nextLocalDayStart(*day) - *day, 86400);
  // Adding a fixed 86400 seconds would give 23:00 of the same day here, so the next day's start
  // has to come from the calendar.
  EXPECT_EQ(platform::nextLocalDayStart(*platform::parseIsoDay("2024-10-27")) - *platform::parseIsoDay("2024-10-27"),
            25 * 3600);  // the clock goes back that night
  // A day that does not exist is refused and not carried over: 2024-02-30 does not become 1 March.
  // Text left after the day and a missing month are refused too.
  for (const char *bad : {"2024-02-30", "2024-13-01", "24-08-17", "17.8.2024", "2024-08-17x", "", "2024--17"})
    EXPECT_FALSE(platform::parseIsoDay(bad)) << bad;
}

}  // namespace
