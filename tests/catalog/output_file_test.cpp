// An output the user names never replaces a file of a catalog's family in the shelf's folder,
// however the name reaches it, nor a file the user protected; every other name is written.
#include "catalog/output_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/file_ops.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

enum class Outcome { kWritten, kCatalogFile, kProtected };

TEST(OutputFile, NeverOverACatalogsFileOrAProtectedOne) {
  fixture::TempDir shelf, elsewhere;
  const std::string catalog = "popis\r\nmajitel\r\n\r\n";
  for (const char *name : {"P.cd", "P.cd.bak", "P.cd.bak.new", "P.cd.lock"})
    testsupport::writeFile(shelf / name, catalog, 0444);
  testsupport::writeFile(shelf / "chráněný.csv", "x", 0444);
  testsupport::writeFile(shelf / "starý.csv", "x", 0644);
  fixture::makeDir(shelf / "sub");
  ASSERT_EQ(::symlink("P.cd", (shelf / "odkaz.csv").c_str()), 0);
  ASSERT_EQ(::symlink((elsewhere / "venku.csv").c_str(), (shelf / "Odkaz.cd").c_str()), 0);
  platform::changeDirectory(shelf.path());

  const struct {
    std::string target;
    Outcome outcome;
  } cases[] = {
      {"P.cd", Outcome::kCatalogFile},
      {"Nový.cd", Outcome::kCatalogFile},  // a catalog that the output would put on the shelf
      {"P.cd.bak", Outcome::kCatalogFile},
      {"P.cd.bak.new", Outcome::kCatalogFile},
      {"P.cd.lock", Outcome::kCatalogFile},
      {"./P.cd", Outcome::kCatalogFile},
      {"sub/../P.cd", Outcome::kCatalogFile},
      {shelf / "P.cd", Outcome::kCatalogFile},
      {elsewhere / "../" + shelf.path().substr(5) + "/P.cd", Outcome::kCatalogFile},
      {"odkaz.csv", Outcome::kCatalogFile},   // a link that leads to a catalog
      {"Odkaz.cd", Outcome::kCatalogFile},    // a link the shelf lists as a catalog
      {"chráněný.csv", Outcome::kProtected},  // read-only: refused for root too
      {"starý.csv", Outcome::kWritten},
      {"P.CD", Outcome::kWritten},  // letter case tells files apart: no catalog of the shelf
      {"P.cd.csv", Outcome::kWritten},
      {"sub/P.cd", Outcome::kWritten},  // another folder is no shelf
      {elsewhere / "P.cd", Outcome::kWritten},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.target);
    Outcome outcome = Outcome::kWritten;
    try {
      catalog::replaceOutputFile(c.target, false, [](platform::ByteSink &out) { out.write("a,b\r\n"); });
    } catch (const catalog::OutputIsCatalogFile &e) {
      outcome = Outcome::kCatalogFile;
      EXPECT_EQ(e.target(), c.target);
      EXPECT_EQ(e.code(), platform::kAccessDenied);
    } catch (const platform::IoError &e) {
      outcome = e.code() == platform::kAccessDenied ? Outcome::kProtected : Outcome::kWritten;
    }
    EXPECT_EQ(outcome, c.outcome);
    if (c.outcome == Outcome::kWritten) {
      EXPECT_EQ(testsupport::readFile(c.target), "a,b\r\n");
    }
  }
  for (const char *name : {"P.cd", "P.cd.bak", "P.cd.bak.new", "P.cd.lock"})
    EXPECT_EQ(testsupport::readFile(shelf / name), catalog) << name;
  EXPECT_EQ(testsupport::readFile(shelf / "chráněný.csv"), "x");
  EXPECT_FALSE(platform::nameIsTaken(shelf / "Nový.cd"));
  EXPECT_FALSE(platform::nameIsTaken(elsewhere / "venku.csv"));
  // Text outputs (the windows' saved reports) take the same check.
  EXPECT_THROW(catalog::replaceOutputTextFile("P.cd", [](platform::TextWriter &) {}), catalog::OutputIsCatalogFile);
  platform::changeDirectory("/");
}

}  // namespace
