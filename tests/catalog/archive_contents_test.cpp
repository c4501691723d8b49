// The side file of archive contents: every byte of a name comes back as it went, every line
// kind round-trips, and a reader passes over what it does not know.
#include "catalog/archive_contents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using catalog::ArchiveContentsLine;
using catalog::ArchiveState;

// Checks both directions for each pair: control bytes and backslashes are escaped, while bytes
// from 0x80 up stay as they are, valid UTF-8 or not, and "../" steps are left alone.
TEST(ArchiveContents, PathBytesRoundTripThroughTheirEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"docs/readme.txt", "docs/readme.txt"},
      {"Fotky/pl\xc3\xa1\xc5\xbe.jpg", "Fotky/pl\xc3\xa1\xc5\xbe.jpg"},  // UTF-8 kept
      {"k\xf9\xf2.txt", "k\xf9\xf2.txt"},                                  // Windows-1250 bytes kept
      {"a\tb\r\nc", "a\\tb\\r\\nc"},
      {"C:\\x\\y", "C:\\\\x\\\\y"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x1b[31m\x7f", "\\x1b[31m\\x7f"},
      {"../../etc/passwd", "../../etc/passwd"},
  };
  for (const auto &[bytes, text] : cases) {
    EXPECT_EQ(catalog::escapeArchivePath(bytes), text);
    EXPECT_EQ(catalog::unescapeArchivePath(text), bytes);
  }
  // Text the escaping never produces is refused, not guessed at: a lone backslash at the end, one
  // hex digit instead of two, a non-hex digit, an unknown letter.
  for (const char *broken : {"a\\", "\\x4", "\\xg0", "\\q"}) EXPECT_EQ(catalog::unescapeArchivePath(broken), std::nullopt) << broken;
}

TEST(ArchiveContents, LinesComeBackInTheirOrderAndUnknownOnesArePassedOver) {
  fixture::TempDir dir;
  const std::string path = dir.path() + "/K.cd.archives";
  std::vector<ArchiveContentsLine> written(4);
  written[0] = {ArchiveContentsLine::Archive, "SW/pack.zip", 123456, std::time_t(1663669370), ArchiveState::Listed};
  written[1] = {ArchiveContentsLine::Member, "docs", 0, std::time_t(0), ArchiveState::Listed, true};
  // The size, 5368709120, does not fit 32 bits, the name needs an escape, and the missing time
  // must come back as missing, unlike the time 0 of the line before.
  written[2] = {ArchiveContentsLine::Member, "docs/big\tfile.iso", 5ull << 30, std::nullopt, ArchiveState::Listed, false};
  // A time before 1970 must keep its sign.
  written[3] = {ArchiveContentsLine::Archive, "bad.7z", 10, std::time_t(-86400), ArchiveState::Unreadable};
  {
    platform::TextWriter out(path);
    catalog::ArchiveContentsWriter writer(out);
    for (const ArchiveContentsLine &line : written) writer.write(line);
    out.close();
  }
  std::string text = testsupport::readFile(path);
  // Puts a line of an unknown kind and a member line without its other fields before the last
  // archive; the reader must skip both and still deliver the fourth line.
  text.insert(text.find("a\tbad.7z"), "z\tlater kind\r\nm\tbroken\r\n");
  testsupport::writeFile(path, text);

  catalog::ArchiveContentsReader reader(path);
  ArchiveContentsLine line;
  for (const ArchiveContentsLine &expected : written) {
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line.kind, expected.kind);
    EXPECT_EQ(line.path, expected.path);
    EXPECT_EQ(line.size, expected.size);
    EXPECT_EQ(line.mtime, expected.mtime);
    // State is compared for archives only, the folder flag for members only.
    if (line.kind == ArchiveContentsLine::Archive) EXPECT_EQ(line.state, expected.state);
    else EXPECT_EQ(line.isDirectory, expected.isDirectory);
  }
  EXPECT_FALSE(reader.next(line));

  // Another number in the heading makes the constructor itself throw, before any line is asked
  // for.
  testsupport::writeFile(path, "diskarta-archives 2\r\n");
  EXPECT_THROW(catalog::ArchiveContentsReader{path}, std::runtime_error);
}

}  // namespace
