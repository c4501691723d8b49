// An export with the archives' members: each archive followed by its folder "NAME!" that holds
// the members as a tree, the folders a listing only implies included; ncdu reads the result.
#include "catalog/export_archives.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "catalog/export_catalog.h"
#include "catalog/scanner.h"
#include "tests/support/archive_fixture.h"

namespace {

class ExportArchives : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::makeArchiveTree(dir.path());
    fixture::makeDir(disc());
    fixture::makeDir(disc() + "/SW");
    // Only the files, no folder entries: the folders are implied by the members' paths.
    fixture::runIn(dir.path() + "/tree", "tar -cf '" + disc() + "/SW/fotky.tar' --no-recursion "
                                         "'Fotky 2009/léto/pláž.jpg' 'Fotky 2009/čtení.txt'");
    fixture::runIn(disc(), "touch -d '2020-01-02 03:04:05' SW/fotky.tar SW .");
    catalog::ArchiveScanOptions options;
    options.deepest = platform::ArchiveReading::Whole;
    ASSERT_TRUE(catalog::CreateFolderCatalog(disc(), name(), "d", "o", nullptr, options));
  }
  std::string disc() const { return dir.path() + "/disc"; }
  std::string name() const { return dir.path() + "/K"; }
  // The export's lines of CSV, the date columns left out.
  std::string csvPaths(bool archives) {
    catalog::ExportOptions options;
    options.archives = archives;
    const std::string out = dir.path() + "/out.csv";
    catalog::exportCatalogToFile(name(), catalog::ExportFormat::kCsv, out, options);
    std::string rows;
    for (const std::string &line : testsupport::catalogLines(out)) {
      const std::size_t comma = line.find(',', line.find(',') + 1);
      rows += line.substr(0, line.find(',', comma + 1)) + "\n";
    }
    return rows;
  }

  fixture::TempDir dir;
};

TEST_F(ExportArchives, MembersFollowTheirArchiveAsAFolder) {
  EXPECT_EQ(csvPaths(false), "path,name,size\n,SW,\nSW,fotky.tar,10240\n");
  EXPECT_EQ(csvPaths(true),
            "path,name,size\n"
            ",SW,\n"
            "SW,fotky.tar,10240\n"
            "SW,fotky.tar!,\n"
            "SW/fotky.tar!,Fotky 2009,\n"
            "SW/fotky.tar!/Fotky 2009,léto,\n"
            "SW/fotky.tar!/Fotky 2009/léto,pláž.jpg,5\n"
            "SW/fotky.tar!/Fotky 2009,čtení.txt,0\n");
}

// ncdu itself reads the export with the members and finds their bytes under the archive.
TEST_F(ExportArchives, NcduReadsTheMembers) {
  catalog::ExportOptions options;
  options.archives = true;
  const std::string in = dir.path() + "/k.json", out = dir.path() + "/again.json";
  catalog::exportCatalogToFile(name(), catalog::ExportFormat::kNcdu, in, options);
  fixture::runIn(dir.path(), "ncdu -f '" + in + "' -o '" + out + "'");
  EXPECT_NE(testsupport::readFile(out).find("\"name\":\"pláž.jpg\",\"asize\":5"), std::string::npos)
      << testsupport::readFile(out);
}

}  // namespace
