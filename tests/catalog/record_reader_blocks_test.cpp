// The records of a catalog are the same whatever the size of the blocks it is read in: names
// kept across the blocks read after them, fields of any length cut to what the table keeps.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalog/record_reader.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

std::string randomText(std::mt19937 &random, std::size_t longest) {
  std::string text;
  for (std::size_t i = random() % (longest + 1); i > 0; --i) text += "abcXYZ 09.\xE8\xC5\xAF"[random() % 13];
  return text;
}

// A root listing of files and folders nested a few deep, each field of a random length; the
// expected records as the reader is to give them.
struct RandomCatalog {
  testsupport::Lines lines = {"Popis", "Majitel"};
  std::vector<std::string> records;

  explicit RandomCatalog(std::mt19937 &random) {
    listing(random, 0);
    lines.push_back("");
    records.push_back("end");
  }

  void listing(std::mt19937 &random, int depth) {
    for (int entries = int(random() % 6); entries > 0; --entries) {
      const bool directory = depth < 3 && random() % 3 == 0;
      const std::string name = "n" + randomText(random, 120);
      const std::string size = randomText(random, 15), date = randomText(random, 25);
      const std::string attr = (directory ? "d" : " ") + randomText(random, 7);
      lines.insert(lines.end(), {name, size, date, attr});
      records.push_back(name + "|" + (directory ? "<DIR>" : size.substr(0, 11)) + "|" + date.substr(0, 19) + "|" +
                        attr.substr(0, 5));
      if (!directory) continue;
      listing(random, depth + 1);
      lines.push_back("");
      records.push_back("end");
    }
  }
};

TEST(RecordReaderBlocks, GivesTheSameRecordsWhateverTheBlockSize) {
  const fixture::TempDir dir;
  const std::string path = dir / "random.cd";
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    const RandomCatalog catalog(random);
    testsupport::writeCatalog(path, catalog.lines);
    for (const std::size_t block : {1, 5, 17, 64, 300, 1 << 18}) {
      catalog::RecordReader reader;
      reader.open(path, 0, block);
      std::vector<std::string> records;
      for (catalog::CatalogRecord r; reader.next(r);)
        records.push_back(r.end ? "end"
                                : std::string(r.name) + "|" + r.size.str() + "|" + r.date.str() + "|" + r.attr.str());
      ASSERT_EQ(records, catalog.records) << "block " << block << ", round " << round;
    }
  }
}

}  // namespace
