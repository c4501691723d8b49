// A search that looks through the names of many records at once and passes over those where no
// name can match: it must find exactly what testing every record on its own finds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/loader.h"
#include "catalog/record_names.h"
#include "catalog/records.h"
#include "catalog/search.h"
#include "catalog/search_pattern.h"
#include "catalog/search_walk.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

// Whether the capitals `upper` stand in `bytes` with a to z of the bytes taken as capitals.
bool naiveOccurs(std::string_view upper, std::string_view bytes) {
  return catalog::UpperStr(bytes).find(upper) != std::string::npos && !upper.empty();
}

// Bytes that differ from a letter by bit 5 only, letters of the code page in both cases, and
// the lead bytes of Czech letters in UTF-8: the places where a case-blind scan can go wrong.
TEST(FoldedText, FindsWhatAPlainScanOfTheCapitalsFinds) {
  const std::string alphabet = "aAbB@`[{zZ\xC1\xE1\xC5\xAF-";
  std::mt19937 random(11);
  const auto text = [&](std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 30000; ++round) {
    const std::string upper = catalog::UpperStr(text(1 + random() % 12));
    // Up to 80 bytes: a text at every place of the sixteen-byte steps and of the tail after them;
    // texts of up to twelve bytes, so that the two bytes looked for stand apart by up to eleven.
    const std::string bytes = text(random() % 81);
    const catalog::FoldedText folded(upper);
    ASSERT_EQ(folded.occursIn(bytes), naiveOccurs(upper, bytes)) << upper << " in " << bytes;
  }
}

// Records of five folders of 700 files, so that the listings cross the blocks the search looks
// through at once, and after every 50th file a folder nested two deep, whose listings mostly lie
// inside one block; a few names that patterns look for stand at places on either side of a
// block's first record, in folders, in UTF-8 and in Windows-1250. `backslash` names one nested
// folder with a backslash, which a path cuts back as two levels.
testsupport::Lines manyRecords(bool backslash = false) {
  testsupport::Lines lines = {"Popis", "Majitel"};
  const auto add = [&](const testsupport::Lines &entry) { lines.insert(lines.end(), entry.begin(), entry.end()); };
  int file = 0;
  for (int folder = 0; folder < 5; ++folder) {
    add(testsupport::dirEntry(folder == 3 ? "Nikde tady" : "Slozka " + std::to_string(folder)));
    for (int i = 0; i < 700; ++i, ++file) {
      std::string name = "soubor_" + std::to_string(file) + ".txt";
      if (file == 1020 || file == 1021 || file == 2046) name = "Žluťoučký kůň " + std::to_string(file) + ".jpg";
      if (file == 3000) name = "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.jpg";  // Windows-1250
      if (file == 0 || file == 3499) name = "NIKDE.doc";
      add(testsupport::fileEntry(name));
      if (i % 50 != 49) continue;
      add(testsupport::dirEntry(backslash && file == 749 ? "zpet\\lomitko" : "hloubka " + std::to_string(file)));
      add(testsupport::fileEntry("v hloubce " + std::to_string(file) + ".dat"));
      add(testsupport::dirEntry("jeste niz"));
      add(testsupport::fileEntry("uplne dole.dat"));
      lines.insert(lines.end(), {"", ""});
    }
    lines.push_back("");
  }
  lines.push_back("");
  return lines;
}

using Hits = std::vector<std::string>;  // record index and the path it was found under

Hits everyRecordTested(catalog::SearchPattern &pattern) {
  Hits hits;
  for (catalog::SearchWalk walk; walk.inRange(); walk.advance())
    if (pattern.matches(walk.record().Name)) hits.push_back(std::to_string(walk.index()) + " " + walk.trackedPath());
  return hits;
}

Hits blocksPassedOver(catalog::SearchPattern &pattern) {
  Hits hits;
  for (catalog::SearchWalk walk; walk.inRange(); walk.advance(pattern))
    if (walk.matches(pattern)) hits.push_back(std::to_string(walk.index()) + " " + walk.trackedPath());
  return hits;
}

class BlockSearch : public testing::Test {
 protected:
  void SetUp() override {
    load(false);
  }
  void load(bool backslash) {
    const fixture::TempDir dir;
    const std::string file = dir / "block_search_test.cd";
    testsupport::writeCatalog(file, manyRecords(backslash));
    catalog::LoadCatalog(file);
    ASSERT_EQ(catalog::RecordCount, 5 * (702 + 14 * 6) + 1);
  }
  void TearDown() override { catalog::CurrentPath.clear(); }

  // Each pattern below the root and below a folder whose listing ends inside a block, with the
  // number of hits it has below the root.
  void expectSameHits() {
    const struct {
      const char *pattern;
      std::size_t hits;
    } cases[] = {
        {"*nikde*", 3}, {"*kůň*", 4},  {"*.jpg", 4},        {"*nic*nikde", 0}, {"*[nikde*", 1},
        {"*.*", 3505 + 14 * 5 * 4}, {"soubor_1", 1109}, {"*hloubce 1*", 22}, {"*dole*", 70}, {"*_2047.*", 1}, {"", 0},          {"*x*z", 0},
    };
    for (const auto &c : cases) {
      for (const char *path : {"", "Nikde tady\\", "Slozka 1\\", "Slozka 1\\hloubka 799\\"}) {
        catalog::CurrentPath = path;
        catalog::SearchPattern pattern(c.pattern);
        const Hits expected = everyRecordTested(pattern);
        EXPECT_EQ(blocksPassedOver(pattern), expected) << c.pattern << " below " << path;
        if (*path == '\0') {
          EXPECT_EQ(expected.size(), c.hits) << c.pattern;
        }
      }
    }
  }
};

TEST_F(BlockSearch, FindsWhatEveryRecordTestedFinds) { expectSameHits(); }

TEST_F(BlockSearch, ADirectoryNameWithABackslashIsTrackedStepByStep) {
  load(true);
  expectSameHits();
}

// Names set by hand lie behind the others, out of record order: every record is then tested.
TEST_F(BlockSearch, NamesOutOfRecordOrderAreTestedOneByOne) {
  catalog::Records[3].Name = "NIKDE a zase.txt";
  EXPECT_FALSE(catalog::RecordNames.namesOf(1, 1024).has_value());
  catalog::SearchPattern pattern("*zase*");
  EXPECT_EQ(blocksPassedOver(pattern), Hits{"3 Slozka 0\\"});
}

}  // namespace
