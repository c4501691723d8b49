// ExtOf and EntryImageIndex: which picture a catalog entry shows.
#include "catalog/images.h"

#include <gtest/gtest.h>

namespace catalog {
namespace {

TEST(ExtOf, OnlyThreeCharactersAfterAFullStopFourthFromTheEnd) {
  const struct {
    std::string name, ext;
  } cases[] = {
      {"a.txt", "txt"},
      {"a.Txt", "Txt"},  // as found, not upper-cased
      {"ab.c", ""},
      {".txt", ""},
      {"abcd", ""},  // four characters never have one
      {"abc.c", ""},
      {"photo.jpeg", ""},  // a shorter or longer extension gives none
      {"x..ab", ".ab"},
      {"a b.c d", "c d"},  // whatever the three characters are
      {"[dir.exe]", ""},
      {"", ""},
      {"x.d\xf3"
       "c",
       "d\xf3"
       "c"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtOf(c.name), c.ext);
  }
}

TEST(EntryImageIndex, Cases) {
  const struct {
    const char *attr, *name;
    int image;
  } cases[] = {
      {"d----", "[setup.exe]", kImageDirectory},  // the d decides, whatever the name
      {"d", "[x]", kImageDirectory},
      {"D----", "x.exe", kImagePrograms},  // only a lower-case d is a directory
      {"", "x.txt", kImageDocuments},      // an empty Attr is a file
      {" -a--", "a.txt", kImageDocuments},
      {" -a--", "A.TXT", kImageDocuments},
      {" -a--", "a.Txt", kImageDocuments},
      {" -a--", "readme.doc", kImageDocuments},
      {" -a--", "x.mp3", kImageSound},
      {" -a--", "movie.mpg", kImageVideo},
      {" -a--", "x.zip", kImageArchives},
      {" -a--", "x.ace", kImageArchives},
      {" -a--", "x.hlp", kImageHelp},
      {" -a--", "x.bat", kImagePrograms},
      {" -a--", "x.ico", kImagePictures},
      {" -a--", "x.xyz", kImageFile},
      {" -a--", "ab.c", kImageFile},
      {" -a--", ".txt", kImageFile},
      {" -a--", "abcd", kImageFile},
      {" -a--", "abc.c", kImageFile},
      {" -a--", "photo.jpeg", kImageFile},
      {" -a--",
       "x.d\xf3"
       "c",
       kImageFile},                         // an accented letter keeps its case and matches nothing
      {" -a--", "x.M E", kImagePrograms},   // across two words of "BAT COM EXE"
      {" -a--", "x.v m", kImageSound},      // in groups 4 and 7: the later one wins
      {" -a--", "x.t r", kImageDocuments},  // "TXT RTF"
      {" -a--", "x.P P", kImageFile},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.attr) + " / " + c.name);
    EXPECT_EQ(EntryImageIndex(c.attr, c.name), c.image);
  }
}

}  // namespace
}  // namespace catalog
