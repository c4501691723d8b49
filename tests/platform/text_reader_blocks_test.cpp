// Lines of every length against blocks of every size: the reader's index of line ends must give
// the same lines as the rules read byte by byte, and a pinned line must survive the blocks read
// after it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The catalog line rules, one byte at a time: CR, CR LF and nothing else end a line; 0x1A ends
// the data.
Lines linesByTheRules(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  Lines lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') {
      line += bytes[i];
      continue;
    }
    lines.push_back(line);
    line.clear();
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Text of short and long lines, lone LFs, CR without LF, and now and then a 0x1A.
std::string randomText(std::mt19937 &random, std::size_t size) {
  std::string text;
  while (text.size() < size) {
    const std::size_t length = random() % 8 == 0 ? random() % 300 : random() % 70;
    for (std::size_t i = 0; i < length; ++i) text += "abcdefgh\xE8\n"[random() % 10];
    text += random() % 4 == 0 ? "\r" : "\r\n";
  }
  if (random() % 8 == 0) text[random() % text.size()] = '\x1A';
  return text;
}

// Writes random texts into one file, one after another, and hands each over with its lines.
template <class Check>
void forRandomTexts(unsigned seed, int rounds, std::size_t maxSize, const Check &check) {
  fixture::TempDir dir;
  const std::string path = dir / "lines.cd";
  std::mt19937 random(seed);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    const std::string text = randomText(random, 1 + random() % maxSize);
    testsupport::writeFile(path, text);
    check(path, linesByTheRules(text));
  }
}

TEST(TextReaderBlocks, GivesTheLinesOfTheRulesWhateverTheBlockSize) {
  forRandomTexts(5, 300, 3000, [](const std::string &path, const Lines &expected) {
    for (const std::size_t block : {1, 63, 64, 65, 127, 200, 4096}) {
      platform::TextReader in(path, block);
      Lines lines;
      std::string spill;
      while (!in.eof()) lines.emplace_back(in.readLineView(spill));
      ASSERT_EQ(lines, expected) << "block " << block;
    }
  });
}

TEST(TextReaderBlocks, APinnedLineOutlastsTheBlocksReadAfterIt) {
  forRandomTexts(9, 200, 2000, [](const std::string &path, const Lines &expected) {
    for (const std::size_t block : {1, 16, 64, 100}) {
      // Every fourth line pinned, and checked after the three lines behind it were read.
      platform::TextReader in(path, block);
      std::string spill;
      std::size_t index = 0;
      while (!in.eof()) {
        in.pin(in.readLineView(spill));
        std::size_t behind = 0;
        for (; behind < 3 && !in.eof(); ++behind) in.readLineView(spill);
        ASSERT_LT(index, expected.size());
        ASSERT_EQ(in.pinned(), expected[index]) << "block " << block;
        index += 1 + behind;
      }
    }
  });
}

}  // namespace
