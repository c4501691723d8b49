/*
 * Generates seeded pseudo-random file trees with largely Czech names and turns them into catalog
 * text, catalog files or real folders and files. A tree is a flat vector in depth-first order:
 * each entry carries its depth, and a folder is followed directly by its contents. The catalog and
 * disk writers rebuild the nesting from that order and those depths, so the vector must not be
 * re-sorted on the way. While a tree is built, every helper draws from one generator and spends
 * one budget of records, and a helper that finds the budget too small returns false, which unwinds
 * the loops around it. Adding, removing or moving a draw changes what follows for the same seed.
 */
#include "bench/realistic_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <set>
#include <string_view>
#include <utility>

namespace bench {

namespace {

constexpr int kShortestName = 20;
constexpr int kLongestName = 60;
// Upper bound for the listing depth that a chain of package folders may reach; systemTree draws
// the actual depth from 3 up to this for each package.
constexpr int kDeepest = 16;

// The bounds of one kind of name, in bytes.
struct NameLengths {
  int shortest;
  int longest;
};
constexpr NameLengths kShortNames{kShortestName, kLongestName};
// Discs of long names: files of 30 to 80 bytes (55 on average, a few in Windows-1250 shorter),
// folders of 46 to 80.
constexpr NameLengths kLongFileNames{32, 80};
constexpr NameLengths kLongFolderNames{46, 80};

// The length of each list is deduced and becomes the modulus in pick, so adding or removing an
// entry changes the output of existing seeds. Entries must not contain a slash, since writeTree
// uses a finished name as a single path component.
constexpr std::array kPlaces = {
    "Krkonoše", "Šumava", "Český Krumlov", "Žďár nad Sázavou", "Třeboň",         "Kutná Hora", "Kroměříž",
    "Telč",     "Pálava", "Jeseníky",      "Beskydy",          "Ústí nad Labem", "Plzeň",      "Olomouc",
    "Ostrava",  "Brno",   "Praha",         "Lužnice",          "Vltava",         "Karlštejn",  "Říp",
    "Dačice",   "Znojmo", "Liberec",       "Hradec Králové",   "Tábor"};
constexpr std::array kEvents = {"dovolená",
                                "výlet",
                                "svatba Petry a Jiřího",
                                "narozeniny",
                                "Vánoce",
                                "Velikonoce",
                                "koupání",
                                "na kole",
                                "pochod",
                                "škola v přírodě",
                                "oslava",
                                "vinobraní",
                                "u babičky",
                                "na chalupě",
                                "procházka",
                                "koncert",
                                "výstava",
                                "sjezd řeky",
                                "lyžování",
                                "podzimní houbaření"};
constexpr std::array kWords = {"s dětmi", "fotky z mobilu", "zrcadlovka", "léto",         "zima",       "jaro",
                               "podzim",  "přátelé",        "rodina",     "večer",        "ráno",       "západ slunce",
                               "hory",    "rybníky",        "zámek",      "náměstí",      "kostel",     "dědeček",
                               "babička", "škola",          "tábor",      "poslední den", "první sníh", "nádraží"};
constexpr std::array kArtists = {"Jaromír Nohavica",
                                 "Karel Kryl",
                                 "Olympic",
                                 "Lucie",
                                 "Hana Hegerová",
                                 "Marta Kubišová",
                                 "Vladimír Mišík",
                                 "Michal Prokop",
                                 "Čechomor",
                                 "Jiří Suchý",
                                 "Hradišťan",
                                 "Žlutý pes",
                                 "Buty",
                                 "Chinaski",
                                 "Václav Neckář",
                                 "Helena Vondráčková",
                                 "Karel Plíhal",
                                 "Traband",
                                 "Mňága a Žďorp",
                                 "Wanastowi Vjecy",
                                 "Radůza",
                                 "Zuzana Navarová",
                                 "Ivan Mládek",
                                 "Spirituál kvintet"};
// Unlike the other lists this one is not drawn from at random: music walks it in order, starting
// one genre later in each round, so a complete round holds each genre once.
constexpr std::array kGenres = {"Česká písňová tvorba a folk",    "Rock a big beat ze šedesátek",
                                "Dechovka, lidovky a cimbálovka", "Vážná hudba – Dvořák, Smetana, Janáček",
                                "Písničkáři a trampská píseň",    "Pop a šlágry devadesátých let"};
constexpr std::array kSongWords = {"Těšínská",       "Darmoděj",      "Ještě jednou",        "Písnička pro tebe",
                                   "Modrá je dobrá", "Stín katedrál", "Lásko, voníš deštěm", "Jarní tání",
                                   "Ptáčku můj",     "Hříšné tělo",   "Zítra ráno v pět",    "Ó, lásko",
                                   "Řeka",           "Šumění lesa",   "Žlutá ponorka",       "Cesta domů",
                                   "Srdce nehasnou", "Měsíční svit",  "Dívka z Ústí",        "Píseň o čase",
                                   "Třešně zrají",   "Kočka na okně", "Ať žije ráno",        "Čaj o páté"};
constexpr std::array kAlbumWords = {"Darmoděj",  "Ikarus",     "Bratříčku, zavírej vrátka", "Ticho",
                                    "Dávno",     "Na kolena",  "Písně z hospody",           "Zpívánky",
                                    "Rovnováha", "Jak na věc", "Koncert v Lucerně",         "Zlatá kolekce"};
constexpr std::array kPackages = {"libreoffice-help-cs",
                                  "gstreamer1.0-plugins-good",
                                  "python3-pkg-resources",
                                  "libgtk-3-common",
                                  "firmware-realtek-drivers",
                                  "fonts-dejavu-extra",
                                  "libqt6widgets6-translations",
                                  "thunderbird-l10n-cs",
                                  "hunspell-cs-dictionary",
                                  "texlive-lang-czechslovak",
                                  "linux-headers-amd64",
                                  "openjdk-17-jre-headless",
                                  "manpages-cs-dev",
                                  "kde-l10n-cs-plasma",
                                  "gimp-help-cs",
                                  "libicu72-data-common"};
constexpr std::array kSystemDirs = {
    "share-documentation-and-help",      "locale-cs_CZ.UTF-8-překlady",     "LC_MESSAGES-for-the-desktop",
    "icons-hicolor-48x48-apps",          "x86_64-linux-gnu-libraries",      "modules-kernel-drivers-net",
    "příručky a nápověda pro uživatele", "sdílená data aplikací a šablony", "configuration-defaults.d",
    "Common Files-Microsoft Shared",     "Program Files (x86)-Mozilla",     "systemd-system-generators"};
constexpr std::array kSystemFiles = {"changelog.Debian",
                                     "copyright-and-licence-notes",
                                     "libgstreamer-plugins-base-1.0.so",
                                     "uživatelská příručka kapitola",
                                     "nápověda k nastavení tisku",
                                     "README.translations-cs",
                                     "index-of-installed-modules",
                                     "organization.freedesktop.portal",
                                     "přehled změn ve verzi",
                                     "translation-memory-čeština",
                                     "schema-gsettings-compiled",
                                     "messages-catalog-úplný"};
constexpr std::array kSystemEndings = {".gz", ".html", ".so.0", ".mo", ".png", ".xml", ".txt", ".conf", ".svg", ".py"};

using Rng = std::mt19937;

// Returns a pointer to the literal, not a std::string, so callers that join two picks must turn
// one side of the first + into a std::string.
template <typename T, std::size_t N>
const char *pick(Rng &rng, const std::array<T, N> &list) {
  return list[rng() % N];
}

// Both ends are included, so between(rng, 1, 12) can give 12. `low` must not exceed `high`.
int between(Rng &rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

// A UTF-8 text cut to at most `limit` bytes without splitting a letter.
void cutUtf8(std::string &text, std::size_t limit) {
  // Besides saving work, this early return guarantees that text[limit] exists for the test below.
  // A text that already fits keeps its trailing spaces.
  if (text.size() <= limit) return;
  // Steps back while the first byte to be dropped is a continuation byte (10xxxxxx). Cutting "Říp"
  // to 3 bytes: byte 3 is the second half of "í", so the end moves to 2, where "í" starts, and "Ř"
  // remains.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // The cut may fall just behind a space between words, hence the trimming that follows.
  text.resize(end);
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// `stem` grown by words or cut to 20-60 bytes (or the given bounds) together with `ending`; about
// one name in twenty comes out in Windows-1250 bytes, as names copied from an old Windows disc do.
std::string fitName(Rng &rng, std::string stem, std::string_view ending, NameLengths lengths = kShortNames) {
  // The drawn length covers the whole name, so the ending's bytes are taken off first. The ending
  // must be shorter than lengths.shortest, or this unsigned subtraction would wrap.
  const std::size_t target = static_cast<std::size_t>(between(rng, lengths.shortest, lengths.longest)) - ending.size();
  // A word that doesn't fit is not the end, because a shorter one may still fit; the loop gives up
  // after eight misses in total. With ".txt" and a drawn length of 40 the target is 36: "poznámky
  // k obsahu disku" has 24 bytes, " s dětmi" makes it 33, and even the shortest words (5 bytes
  // with the space) then miss, so the name ends at 37 bytes.
  for (int miss = 0; miss < 8;) {  // whole words while they fit
    std::string longer = stem + " " + pick(rng, kWords);
    if (longer.size() > target) {
      ++miss;
      continue;
    }
    stem = std::move(longer);
  }
  // Cutting can leave the stem below the minimum, because it drops a split letter and trailing
  // spaces; the underscores make up the difference.
  cutUtf8(stem, target);  // a stem that was too long on its own
  while (stem.size() + ending.size() < static_cast<std::size_t>(lengths.shortest)) stem += '_';
  stem += ending;
  // The conversion comes after the fitting and turns each two-byte letter into one byte, so these
  // names can be shorter than the minimum.
  if (rng() % 20 == 0) return toWindows1250(stem);
  return stem;
}

// Pads to two digits, 7 giving "07", for numbers from 0 up; larger numbers keep all their digits.
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Rounds down to an even second, 1199145601 becoming 1199145600. That holds for times from 1970
// on; a negative odd time would round up, as its remainder is -1.
std::int64_t evenSeconds(std::int64_t t) { return t - (t % 2); }

// Builds a tree depth first within a budget of records, so that the catalog comes out exact.
class TreeBuilder {
 public:
  // One record is set aside at once for the end of the root listing, so `records` must be at least
  // 1. With exactly 1 the budget is 0 and the tree stays empty.
  TreeBuilder(std::int32_t records, std::uint32_t seed, Disc disc)
      : m_rng(seed),
        m_disc(disc),
        m_longestName(disc == Disc::LongNames ? kLongFileNames.longest : kLongestName),
        m_budget(records - 1) {}

  // Adds top-level parts until the budget is used up. Each pass with two or more records left
  // creates at least its top folder, so the loop ends. The tree is moved out and the budget is
  // spent, so a builder can be used only once.
  std::vector<RealisticEntry> build() {
    for (int part = 0; m_budget > 0; ++part) {
      // A folder costs two records, so a single leftover record can only become a file. Without
      // this case each part would refuse its top folder and the loop would never end.
      if (m_budget == 1) {
        file(0, fitName(m_rng, "poznámky k obsahu disku", ".txt", names()), 2300, m_baseTime);
        break;
      }
      if (m_disc == Disc::LongNames) {
        deepArchive(part);
        continue;
      }
      // The three kinds of content take turns and the quotient numbers the rounds: part 4 is music
      // (4 % 3 = 1) in round 1, whose folder name says "část 2".
      switch (part % 3) {
        case 0:
          photos(part / 3);
          break;
        case 1:
          music(part / 3);
          break;
        default:
          systemTree(part / 3);
          break;
      }
    }
    return std::move(m_tree);
  }

 private:
  // A name not yet used in the listing being built: a repeated one gets " (2)", " (3)" ... before
  // its ending, as a copy made beside the original does.
  std::string unique(int depth, std::string name) {
    // Only ever grows the vector. Shrinking it here would forget the names of deeper listings.
    m_namesAt.resize(std::max(m_namesAt.size(), static_cast<std::size_t>(depth) + 1));
    std::set<std::string> &names = m_namesAt[static_cast<std::size_t>(depth)];
    if (names.insert(name).second) return name;
    // The ending starts at the last dot; a name without a dot, or with its only dot in front,
    // counts as all stem. A second "a.jpg" thus becomes "a (2).jpg".
    const std::size_t dot = name.rfind('.');
    const std::string ending = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    std::string stem = name.substr(0, name.size() - ending.size());
    for (int copy = 2;; ++copy) {
      const std::string suffix = " (" + std::to_string(copy) + ")" + ending;
      // The stem gives way to the suffix so that a copy stays within the longest name of this
      // disc. It is cut again on each round, since the suffix grows from " (9)" to " (10)".
      cutUtf8(stem, static_cast<std::size_t>(m_longestName) - suffix.size());
      if (names.insert(stem + suffix).second) return stem + suffix;
    }
  }

  NameLengths names() const { return m_disc == Disc::LongNames ? kLongFileNames : kShortNames; }

  // Adds one file and takes one record. The name and size arguments are already drawn when the
  // budget is checked, so a refused file still advances the generator.
  bool file(int depth, std::string name, std::int64_t size, std::int64_t mtime) {
    if (m_budget < 1) return false;
    --m_budget;
    // About one file in nine is read-only. The values in the braces are evaluated from left to
    // right.
    m_tree.push_back({unique(depth, std::move(name)), false, m_rng() % 9 == 0, size, evenSeconds(mtime), depth});
    return true;
  }
  // Adds a folder and opens its listing at depth + 1. Callers add the contents right after it,
  // before any other entry of this depth or a higher one, because later entries are placed by
  // depth alone.
  bool directory(int depth, std::string name, std::int64_t mtime) {
    if (m_budget < 2) return false;
    m_budget -= 2;  // its entry and its listing's end record
    m_tree.push_back({unique(depth, std::move(name)), true, false, 0, evenSeconds(mtime), depth});
    m_namesAt.resize(std::max(m_namesAt.size(), static_cast<std::size_t>(depth) + 2));
    // Names left by the previous folder at this level must go, or the "folder.jpg" of a second
    // album would come out as "folder (2).jpg".
    m_namesAt[static_cast<std::size_t>(depth) + 1].clear();  // its own listing begins
    return true;
  }
  // Returns a size in bytes drawn evenly between two bounds in units of 1048576 bytes; a draw of
  // 1.5 gives 1572864.
  std::int64_t megabytes(double low, double high) {
    return static_cast<std::int64_t>(std::uniform_real_distribution<double>(low, high)(m_rng) * 1048576.0);
  }

  // Lays out place, year, event and photos at depths 0 to 3, with an occasional subfolder of
  // edited pictures at depth 4. The first year shifts with the round (2008 to 2011), so successive
  // rounds differ in length.
  void photos(int round) {
    if (!directory(
            0, fitName(m_rng, "Fotografie " + std::string(pick(m_rng, kPlaces)) + " " + std::to_string(round + 1), ""),
            m_baseTime))
      return;
    for (int year = 2008 + round % 4; year <= 2023 && m_budget > 0; ++year) {
      // A year is counted as 365.2425 days and a month below as a twelfth of that, so the times
      // follow the dates in the names only roughly.
      const std::int64_t yearTime = m_baseTime + (year - 2008) * 31556952LL;
      if (!directory(1, fitName(m_rng, "Rok " + std::to_string(year) + " " + pick(m_rng, kEvents), ""), yearTime))
        return;
      for (int event = between(m_rng, 3, 9); event > 0 && m_budget > 0; --event) {
        const int month = between(m_rng, 1, 12);
        // Stopping at 28 keeps the date valid in every month, February included.
        const int day = between(m_rng, 1, 28);
        const std::int64_t eventTime = yearTime + (month - 1) * 2629746LL + day * 86400LL;
        const std::string date = std::to_string(year) + "-" + twoDigits(month) + "-" + twoDigits(day);
        if (!directory(2, fitName(m_rng, date + " " + pick(m_rng, kEvents) + " " + pick(m_rng, kPlaces), ""),
                       eventTime))
          return;
        photoFiles(3, date, eventTime, between(m_rng, 15, 220));
        // The order of the tests matters: the folder is created only when the one-in-four draw has
        // succeeded, and it receives files only when the budget allowed it.
        if (m_rng() % 4 == 0 && directory(3, fitName(m_rng, "upravené pro tisk a RAW originály", ""), eventTime))
          photoFiles(4, date, eventTime, between(m_rng, 5, 40));
      }
    }
  }
  void photoFiles(int depth, const std::string &date, std::int64_t time, int count) {
    std::string compact = date;
    // Drops the hyphens for the camera-style names, "2010-07-04" becoming "20100704".
    compact.erase(std::remove(compact.begin(), compact.end(), '-'), compact.end());
    for (int i = 0; i < count; ++i) {
      // Starts ten hours after the event time. The spacing is drawn anew for each photo and
      // multiplied by i, so times are not in order and two may coincide; equal names from equal
      // times are told apart by unique.
      const std::int64_t shot = time + 36000 + i * between(m_rng, 5, 400);
      const std::int64_t secondOfDay = shot % 86400;
      // Hours, minutes and seconds run together: second 36125 of the day gives "100205".
      const std::string clock = twoDigits(static_cast<int>(secondOfDay / 3600)) +
                                twoDigits(static_cast<int>(secondOfDay / 60 % 60)) +
                                twoDigits(static_cast<int>(secondOfDay % 60));
      // Of ten values, 0 to 5 give IMG names (0 with the _HDR mark), 6 to 8 DSC names and 9 a
      // video.
      const unsigned kind = m_rng() % 10;
      bool fits;
      if (kind < 6) {
        // IMG and VID names skip fitName: at 23 bytes a plain "IMG_20100704_100205.jpg" already
        // lies within the bounds, and such names stay pure ASCII.
        fits = file(depth, "IMG_" + compact + "_" + clock + (kind == 0 ? "_HDR.jpg" : ".jpg"), megabytes(1.5, 9), shot);
      } else if (kind < 9) {
        fits = file(depth, fitName(m_rng, "DSC_" + std::to_string(1000 + i) + " " + pick(m_rng, kPlaces), ".JPG"),
                    megabytes(2, 12), shot);
      } else {
        fits = file(depth, "VID_" + compact + "_" + clock + ".mp4", megabytes(20, 900), shot);
      }
      if (!fits) return;
    }
  }

  // Nests genre, artist, album and tracks at depths 0 to 4 under one collection folder. An artist
  // may be drawn twice within a genre; unique then separates the folders if their names match.
  void music(int round) {
    if (!directory(0, fitName(m_rng, "Hudba – sbírka MP3 a FLAC, část " + std::to_string(round + 1), ""), m_baseTime))
      return;
    for (int genre = 0; genre < static_cast<int>(kGenres.size()) && m_budget > 0; ++genre) {
      if (!directory(1, fitName(m_rng, kGenres[(genre + round) % kGenres.size()], ""), m_baseTime + genre * 86400))
        return;
      for (int artist = between(m_rng, 2, 6); artist > 0 && m_budget > 0; --artist) {
        const std::string name = pick(m_rng, kArtists);
        if (!directory(2, fitName(m_rng, name + " – diskografie", ""), m_baseTime + artist * 3600)) return;
        for (int album = between(m_rng, 1, 5); album > 0 && m_budget > 0; --album) {
          const int year = between(m_rng, 1965, 2022);
          const std::int64_t ripped = m_baseTime + between(m_rng, 0, 3000) * 86400LL;
          if (!directory(3, fitName(m_rng, std::to_string(year) + " - " + pick(m_rng, kAlbumWords), " (remaster)"),
                         ripped))
            return;
          // Drawn once per album so that its tracks share one format, with one album in four in
          // the larger FLAC sizes.
          const bool flac = m_rng() % 4 == 0;
          for (int track = 1, tracks = between(m_rng, 8, 16); track <= tracks; ++track) {
            const std::string stem = twoDigits(track) + " - " + name + " - " + pick(m_rng, kSongWords);
            if (!file(4, fitName(m_rng, stem, flac ? ".flac" : ".mp3"), flac ? megabytes(15, 50) : megabytes(2.5, 14),
                      ripped + track * 40))
              return;
          }
          // Comes after the tracks and shares their budget, so the last album of a tree may lack
          // it.
          if (!file(4, "folder.jpg", 80000 + m_rng() % 400000, ripped)) return;
        }
      }
    }
  }

  // Package folders of a system disc, some of them long chains of nested folders.
  void systemTree(int round) {
    if (!directory(0, fitName(m_rng, "Systém a programy – záloha " + std::to_string(round + 1), ""), m_baseTime))
      return;
    // Forty packages at most, so that a large budget goes on to the next kind of content instead
    // of filling one system folder.
    for (int package = 0; package < 40 && m_budget > 0; ++package) {
      const std::string name = std::string(pick(m_rng, kPackages)) + "-" + std::to_string(between(m_rng, 1, 9)) + "." +
                               std::to_string(between(m_rng, 0, 40)) + "." + std::to_string(between(m_rng, 0, 9));
      if (!directory(1, fitName(m_rng, name, ""), m_baseTime + package * 600)) return;
      systemFolder(2, between(m_rng, 3, kDeepest));
    }
  }
  // Fills the listing at `depth` with files and then recurses into subfolders until `deepest`. It
  // may add up to 25 files and up to three folders per call, as long as records remain.
  void systemFolder(int depth, int deepest) {
    for (int i = between(m_rng, 2, 25); i > 0; --i) {
      const double size = std::lognormal_distribution<double>(9.0, 2.0)(m_rng);  // median about 8 KB
      const std::string stem = std::string(pick(m_rng, kSystemFiles)) + "-" + std::to_string(between(m_rng, 1, 999));
      if (!file(depth, fitName(m_rng, stem, pick(m_rng, kSystemEndings)),
                static_cast<std::int64_t>(std::min(size, 3e8)), m_baseTime + between(m_rng, 0, 90000)))
        return;
    }
    // One listing in 400 gets a file whose size doesn't fit in 32 bits, which exercises the
    // wrapped size in the catalog. The result can be ignored: if no record was left, the next
    // folder is refused as well.
    if (m_rng() % 400 == 0) file(depth, fitName(m_rng, "instalační obraz systému", ".iso"), 4700000000LL, m_baseTime);
    if (depth >= deepest) return;
    // Branching stops at depth 4, where each folder gets a single subfolder. Only depths 2 and 3
    // fork, by three at most, so a package has no more than nine chains however deep they go.
    for (int sub = depth < 4 ? between(m_rng, 1, 3) : 1; sub > 0; --sub) {
      if (!directory(depth, fitName(m_rng, pick(m_rng, kSystemDirs), ""), m_baseTime + depth * 1000)) return;
      systemFolder(depth + 1, deepest);
    }
  }

  // A disc of long names in deep folders: every file five or six folders deep under folder names
  // of 46 to 80 bytes, so that the path of a hit is some 360 bytes.
  void deepArchive(int round) {
    // The depth at which the files lie; the folders above them have depths 0 to leafDepth - 1,
    // which makes five or six.
    const int leafDepth = between(m_rng, 5, 6);
    deepFolder(0, leafDepth, m_baseTime + round * 86400LL);
  }
  std::string deepFolderStem(int depth) {
    switch (depth) {
      case 0:
        return std::string("Archiv ") + pick(m_rng, kPlaces) + " – " + pick(m_rng, kEvents);
      case 1:
        return "Rok " + std::to_string(between(m_rng, 1998, 2024)) + " " + pick(m_rng, kEvents) + " " +
               pick(m_rng, kPlaces);
      case 2:
        return std::to_string(between(m_rng, 1998, 2024)) + "-" + twoDigits(between(m_rng, 1, 12)) + "-" +
               twoDigits(between(m_rng, 1, 28)) + " " + pick(m_rng, kEvents) + " " + pick(m_rng, kPlaces);
      case 3:
        return std::string(pick(m_rng, kArtists)) + " – " + pick(m_rng, kAlbumWords);
      // Covers depths 4 and, when the files lie at 6, also 5.
      default:
        return std::string(pick(m_rng, kSystemDirs)) + " " + pick(m_rng, kWords);
    }
  }
  void deepFolder(int depth, int leafDepth, std::int64_t time) {
    if (!directory(depth, fitName(m_rng, deepFolderStem(depth), "", kLongFolderNames), time)) return;
    // Only the lowest folders hold files, so each file has the full chain of long names above it.
    // With files at depth 5 there are four levels of forking by two or three, hence 16 to 81 such
    // folders if the budget lasts.
    if (depth + 1 == leafDepth) {
      deepFiles(depth + 1, time, between(m_rng, 20, 60));
      return;
    }
    for (int sub = between(m_rng, 2, 3); sub > 0 && m_budget > 0; --sub)
      deepFolder(depth + 1, leafDepth, time + between(m_rng, 0, 400) * 86400LL);
  }
  // Draws one of four kinds with equal chance for each file: picture, song, system file or
  // document. The stem is fitted to the long bounds only at the end, so the branches needn't watch
  // its length.
  void deepFiles(int depth, std::int64_t time, int count) {
    for (int i = 0; i < count; ++i) {
      const unsigned kind = m_rng() % 4;
      std::string stem;
      const char *ending;
      std::int64_t size;
      if (kind == 0) {
        stem = "IMG_" + std::to_string(20000000 + between(m_rng, 0, 9999999)) + " " + pick(m_rng, kPlaces);
        ending = ".jpg";
        size = megabytes(1.5, 9);
      } else if (kind == 1) {
        stem = twoDigits(i + 1) + " - " + pick(m_rng, kArtists) + " - " + pick(m_rng, kSongWords);
        ending = ".mp3";
        size = megabytes(2.5, 14);
      } else if (kind == 2) {
        stem = std::string(pick(m_rng, kSystemFiles)) + " " + pick(m_rng, kWords);
        ending = pick(m_rng, kSystemEndings);
        size = static_cast<std::int64_t>(std::min(std::lognormal_distribution<double>(9.0, 2.0)(m_rng), 3e8));
      } else {
        stem = std::string(pick(m_rng, kEvents)) + " " + pick(m_rng, kPlaces) + " " + pick(m_rng, kWords);
        ending = ".pdf";
        size = megabytes(0.1, 4);
      }
      if (!file(depth, fitName(m_rng, stem, ending, kLongFileNames), size, time + i * 60)) return;
    }
  }

  // The members that the constructor sets are initialised in the order of these declarations.
  Rng m_rng;
  Disc m_disc;
  int m_longestName;      // a copy's " (2)" is fitted within it
  std::int32_t m_budget;  // records still to give out
  std::vector<RealisticEntry> m_tree;
  std::vector<std::set<std::string>> m_namesAt;  // names in the listing being built at each depth
  std::int64_t m_baseTime = 1199145600;          // 1 January 2008
};

// Makes a file with the entry's size and time but without writing any data. The access mode
// applies to later opens, so a read-only file can still be sized through the descriptor that
// created it.
bool createFile(const std::string &path, const RealisticEntry &entry) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, entry.readOnly ? 0444 : 0644);
  if (fd < 0) return false;
  const struct timespec times[2] = {{entry.mtime, 0}, {entry.mtime, 0}};
  // The size comes first, because changing it would update the modification time set by futimens.
  const bool done = ::ftruncate(fd, entry.size) == 0 && ::futimens(fd, times) == 0;
  // close stands on the left so that it runs even when an earlier step failed.
  return ::close(fd) == 0 && done;
}

// The date text of the scanner with a Czech locale, in universal time so that it does not
// depend on the machine's zone.
std::string dateText(std::int64_t mtime) {
  const std::time_t t = static_cast<std::time_t>(mtime);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[64];
  // Day and month have no leading zero: 1199145600 gives "1.1.2008", and 36126 seconds later the
  // text is "1.1.2008 10:02:06".
  int length = std::snprintf(text, sizeof text, "%d.%d.%d", parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900);
  if (parts.tm_hour != 0 || parts.tm_min != 0 || parts.tm_sec != 0)  // midnight has no time part
    length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), " %d:%02d:%02d",
                            parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

void appendLine(std::string &text, std::string_view line) {
  text += line;
  text += "\r\n";
}

// Writes four lines per entry: name, size, date and attributes. A folder's contents follow it, and
// an empty line ends each listing. For folder A holding B, followed by C beside A, the output is
// A, B, empty line, C, empty line: the five records that catalogRecordCount reports.
std::string catalogBody(const std::vector<RealisticEntry> &tree) {
  std::string text;
  text.reserve(tree.size() * 80);
  int depth = 0;
  for (const RealisticEntry &entry : tree) {
    // Closes one listing per level climbed. This also handles an empty folder, since the next
    // entry is then one level above the depth that the folder opened.
    for (; depth > entry.depth; --depth) appendLine(text, "");
    appendLine(text, entry.name);
    // The size is reduced to 32 bits and printed as signed: 4700000000 appears as 405032704, and a
    // size from 2147483648 to 4294967295 would appear negative.
    appendLine(text, std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.size))));
    appendLine(text, dateText(entry.mtime));
    appendLine(text, entry.directory ? "d----" : (entry.readOnly ? " r---" : " -a--"));
    if (entry.directory) ++depth;
  }
  // Closes the folders still open and then the root, so even an empty tree yields one empty line.
  for (; depth >= 0; --depth) appendLine(text, "");
  return text;
}

// Takes header and body apart so that writeShelf can reuse a large body without copying it. Binary
// mode keeps the "\r\n" endings as they are.
bool writeFile(const std::string &path, std::string_view header, std::string_view body) {
  std::FILE *out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size() &&
                       std::fwrite(body.data(), 1, body.size(), out) == body.size();
  // fclose runs even after a short write, and its result counts because buffered data may fail to
  // reach the disk only here.
  return std::fclose(out) == 0 && written;
}

}  // namespace

// Counts the end of the root listing, one record per file and two per folder, the same prices that
// TreeBuilder charges. For a tree from realisticTree the result equals the requested count, or 1
// if less was asked for.
std::int32_t catalogRecordCount(const std::vector<RealisticEntry> &tree) {
  std::int32_t records = 1;
  for (const RealisticEntry &entry : tree) records += entry.directory ? 2 : 1;
  return records;
}

std::vector<RealisticEntry> realisticTree(std::int32_t records, std::uint32_t seed, Disc disc) {
  return TreeBuilder(std::max<std::int32_t>(records, 1), seed, disc).build();
}

// Only approximates the number of entries: 1000 asks for 1051 records, which gives exactly 1000
// entries if 50 of them are folders, and more or fewer otherwise.
std::vector<RealisticEntry> realisticTreeOfEntries(std::int32_t entries, std::uint32_t seed) {
  // About one entry in twenty is a directory, which takes two records.
  return realisticTree(entries + entries / 20 + 1, seed);
}

// Creates the tree below `root`, which must already exist. mkdir refuses an existing folder, so
// the names must be free; on the first failure it prints the path and stops, leaving what was made
// so far.
bool writeTree(const std::string &root, const std::vector<RealisticEntry> &tree) {
  std::vector<std::string> path{root};  // path[d] is the folder of the entries of depth d
  std::vector<std::pair<std::string, std::int64_t>> folderTimes;
  for (const RealisticEntry &entry : tree) {
    // Drops the folders that have been left. After folder A the vector is {root, root/A}; an entry
    // of depth 1 keeps both, and one of depth 0 cuts it back to {root}. This relies on a parent
    // coming before its children.
    path.resize(static_cast<std::size_t>(entry.depth) + 1);
    const std::string full = path.back() + "/" + entry.name;
    const bool made = entry.directory ? ::mkdir(full.c_str(), 0755) == 0 : createFile(full, entry);
    if (!made) {
      std::perror(full.c_str());
      return false;
    }
    if (entry.directory) {
      path.push_back(full);
      folderTimes.emplace_back(full, entry.mtime);
    }
  }
  // Folder times last, since creating their entries changed them.
  for (const auto &[folder, mtime] : folderTimes) {
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ::utimensat(AT_FDCWD, folder.c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
  return true;
}

// Puts the two header lines in front of the body. Neither text may contain a line break, or the
// lines after it would shift.
std::string catalogText(const std::vector<RealisticEntry> &tree, const std::string &description,
                        const std::string &owner) {
  std::string text;
  appendLine(text, description);
  appendLine(text, owner);
  return text + catalogBody(tree);
}

// The description comes from a second generator with the same seed, so the tree is the same one
// that realisticTree returns for these arguments.
std::string realisticCatalogText(std::int32_t records, std::uint32_t seed, Disc disc) {
  Rng rng(seed);
  return catalogText(realisticTree(records, seed, disc), fitName(rng, "Záloha disku", ""), "Jiří Novák, Brno");
}

// Reads the files to their end on one thread per reported hardware thread and returns the total
// number of bytes read. The contents are discarded.
std::size_t readFilesOnEveryCore(const std::vector<std::string> &paths) {
  std::atomic<std::size_t> next{0}, bytes{0};
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < std::thread::hardware_concurrency(); ++t)
    threads.emplace_back([&] {
      std::vector<char> block(256 * 1024);
      // The atomic counter hands each index to exactly one thread, so a thread that got small
      // files simply takes more of them.
      for (std::size_t i; (i = next++) < paths.size();) {
        const int fd = ::open(paths[i].c_str(), O_RDONLY | O_CLOEXEC);
        // A path that can't be opened adds nothing, because read on descriptor -1 fails at once.
        for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;) bytes += std::size_t(got);
        ::close(fd);
      }
    });
  for (std::thread &thread : threads) thread.join();
  return bytes;
}

// Writes the catalogs into the current directory and aborts if one can't be opened or written in
// full. The returned names lack the ".cd" ending, whereas those from writeShelf include it.
std::vector<std::string> writeShelfWithBackups(int count, std::int32_t records) {
  std::vector<std::string> names;
  std::string body;
  for (int i = 0; i < count; ++i) {
    // Each tenth catalog repeats the body of the one before, so "Disk 10" has the same bytes as
    // "Disk 9". The first index draws a body, so there is something to repeat.
    if (i % 10 != 9) body = realisticCatalogText(records, 5000 + std::uint32_t(i));
    std::string name = "Disk " + std::to_string(i + 1);
    std::FILE *file = std::fopen((name + ".cd").c_str(), "wb");
    if (file == nullptr || std::fwrite(body.data(), 1, body.size(), file) != body.size()) std::abort();
    std::fclose(file);
    names.push_back(std::move(name));
  }
  return names;
}

// Writes `count` catalogs into the existing folder `dir`. An empty result means that a file could
// not be written, or that `count` was not positive; files written before a failure remain.
std::vector<std::string> writeShelf(const std::string &dir, int count, std::int32_t records, std::uint32_t seed,
                                    Disc disc) {
  constexpr int kDistinctBodies = 8;
  std::vector<std::string> bodies;
  // At most eight bodies are generated and then used in turn, catalog 9 sharing its body with
  // catalog 1. Headers and file names are drawn for each catalog.
  for (int i = 0; i < std::min(count, kDistinctBodies); ++i)
    bodies.push_back(catalogBody(realisticTree(records, seed + static_cast<std::uint32_t>(i), disc)));
  Rng rng(seed);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    const std::string number = " č. " + std::to_string(i + 1);
    std::string name = fitName(rng, std::string(pick(rng, kEvents)) + " " + pick(rng, kPlaces), "");
    // Makes room for the number and the three bytes of ".cd": " č. 12" takes 7 bytes, which leaves
    // 50 of 60 for the text. The running number is kept whole, as it tells apart catalogs whose
    // text came out the same.
    cutUtf8(name, static_cast<std::size_t>(kLongestName) - number.size() - 3);
    // This draw is independent of the one inside fitName, so a single name can mix both encodings.
    name += rng() % 20 == 0 ? toWindows1250(number) : number;
    name += ".cd";
    std::string header;
    appendLine(header, fitName(rng, std::string("Záloha: ") + pick(rng, kEvents) + ", " + pick(rng, kPlaces), ""));
    appendLine(header, std::string(pick(rng, kArtists)) + ", " + pick(rng, kPlaces));
    if (!writeFile(dir + "/" + name, header, bodies[static_cast<std::size_t>(i) % bodies.size()])) {
      std::perror((dir + "/" + name).c_str());
      return {};
    }
    names.push_back(std::move(name));
  }
  return names;
}

// Unlike fitName this adds words past the target and then cuts, so the last word may be
// incomplete, and the result is always UTF-8. The cut can leave it slightly shorter than the drawn
// length.
std::string realisticName(std::uint32_t seed) {
  Rng rng(seed);
  std::string name = std::string(pick(rng, kEvents)) + " " + pick(rng, kPlaces);
  const std::size_t target = static_cast<std::size_t>(between(rng, kShortestName, kLongestName));
  while (name.size() < target) name += std::string(" ") + pick(rng, kWords);
  cutUtf8(name, target);
  return name;
}

// Expects valid UTF-8. ASCII passes unchanged, a listed letter becomes one byte and any other
// character a single '?', so the result is never longer than the input.
std::string toWindows1250(const std::string &utf8) {
  // Czech letters: UTF-8 code point -> Windows-1250 byte.
  static constexpr std::pair<char32_t, unsigned char> kLetters[] = {
      {U'á', 0xE1}, {U'č', 0xE8}, {U'ď', 0xEF}, {U'é', 0xE9}, {U'ě', 0xEC}, {U'í', 0xED}, {U'ň', 0xF2}, {U'ó', 0xF3},
      {U'ř', 0xF8}, {U'š', 0x9A}, {U'ť', 0x9D}, {U'ú', 0xFA}, {U'ů', 0xF9}, {U'ý', 0xFD}, {U'ž', 0x9E}, {U'Á', 0xC1},
      {U'Č', 0xC8}, {U'Ď', 0xCF}, {U'É', 0xC9}, {U'Ě', 0xCC}, {U'Í', 0xCD}, {U'Ň', 0xD2}, {U'Ó', 0xD3}, {U'Ř', 0xD8},
      {U'Š', 0x8A}, {U'Ť', 0x8D}, {U'Ú', 0xDA}, {U'Ů', 0xD9}, {U'Ý', 0xDD}, {U'Ž', 0x8E}, {U'–', 0x96}};
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    // The lead byte tells how many bytes the character has, and the mask in the next step keeps
    // only its payload bits. For "č" (C4 8D) the length is 2 and 0x04 remains; the second byte
    // adds 0x0D, giving 0x10D, which the table maps to E8.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t code = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    // The bound on i + k stops a character cut off at the end of the text from being read past it;
    // adding the full length then ends the outer loop.
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    i += length;
    const auto *found =
        std::find_if(std::begin(kLetters), std::end(kLetters), [&](const auto &p) { return p.first == code; });
    out += found != std::end(kLetters) ? static_cast<char>(found->second) : '?';
  }
  return out;
}

}  // namespace bench
