// Reading a line cut to its first bytes: the same lines as a whole read, only shorter, and the
// rest of a long line passed over across blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_file.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

// The lines of `bytes` read whole, and read cut to `keep` bytes, until the end of the data.
std::pair<std::vector<std::string>, std::vector<std::string>> readBoth(const std::string &path, std::size_t keep) {
  std::vector<std::string> whole, cut;
  platform::TextReader a(path), b(path);
  while (!a.eof()) whole.push_back(a.readLine());
  std::string line = "stale";
  while (!b.eof()) {
    b.readLineCut(line, keep);
    cut.push_back(line);
  }
  return {whole, cut};
}

TEST(TextReaderCut, GivesTheFirstBytesOfEveryLine) {
  fixture::TempDir dir;
  const std::size_t block = 256 * 1024;
  struct Case {
    const char *name;
    std::string bytes;
  };
  const Case cases[] = {
      {"short lines", "Moje CD\r\nPetr\r\n"},
      {"CR only and LF inside", "a\rb\nc\r\r\nd"},
      {"a line across a block, CR LF split by the boundary", std::string(block - 1, 'x') + "\r\n" + "owner\r\n"},
      {"a 3 MiB first line", std::string(3 << 20, 'y') + "\r\nowner\r\n"},
      {"a long last line without a line end", "d\r\n" + std::string(block + 7, 'z')},
      {"0x1A inside a long line", std::string(block + 3, 'q') + "\x1A" + "hidden\r\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / "x.cd";
    testsupport::writeFile(path, c.bytes);
    for (const std::size_t keep : {std::size_t{0}, std::size_t{3}, std::size_t{4004}}) {
      const auto [whole, cut] = readBoth(path, keep);
      ASSERT_EQ(cut.size(), whole.size());
      for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(cut[i], whole[i].substr(0, keep));
    }
  }
}

// Past the end, a cut read gives empty lines, as a whole read does.
TEST(TextReaderCut, PastTheEndGivesEmptyLines) {
  fixture::TempDir dir;
  testsupport::writeFile(dir / "x.cd", "only\r\n");
  platform::TextReader in(dir / "x.cd");
  std::string line;
  in.readLineCut(line, 2);
  EXPECT_EQ(line, "on");
  in.readLineCut(line, 2);
  EXPECT_EQ(line, "");
  EXPECT_TRUE(in.eof());
}

}  // namespace
