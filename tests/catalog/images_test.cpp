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

// Every extension of letters in either case, blanks, digits and a code-page letter gets the picture
// of the last type group whose text holds it, as a plain substring test finds it.
TEST(EntryImageIndex, EveryExtensionAsASubstringTestOfTheGroups) {
  const std::pair<std::string_view, int> groups[] = {
      {"BAT COM EXE", kImagePrograms},         {"DOC TXT RTF WRI PDF", kImageDocuments},
      {"BMP GIF JPG PIC ICO", kImagePictures}, {"AVI MOV MPG", kImageVideo},
      {"HLP", kImageHelp},                     {"ZIP ARJ CAB RAR ACE", kImageArchives},
      {"WAV MID MP3", kImageSound},
  };
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz 3.\xE8";
  for (const char a : alphabet)
    for (const char b : alphabet)
      for (const char c : alphabet) {
        const std::string ext = {a, b, c};
        std::string upper = ext;
        for (char &letter : upper) letter = letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter;
        int expected = kImageFile;
        for (const auto &[text, image] : groups)
          if (text.find(upper) != std::string_view::npos) expected = image;
        ASSERT_EQ(EntryImageIndex(" -a--", "name." + ext), expected) << ext;
      }
}

}  // namespace
}  // namespace catalog
