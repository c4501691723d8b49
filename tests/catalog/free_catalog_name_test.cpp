// The name a disc's new catalog takes from its label: never one the shelf has already.
#include <gtest/gtest.h>

#include "catalog/catalog_name.h"
#include "platform/file_ops.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

class FreeCatalogName : public ::testing::Test {
 protected:
  FreeCatalogName() : m_previous(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    platform::changeDirectory(m_shelf.path());
  }
  ~FreeCatalogName() override {
    if (::fchdir(m_previous) != 0) std::perror("fchdir");
    ::close(m_previous);
  }
  static void writeCatalog(const std::string &name) { testsupport::writeFile(name + ".cd", "\r\n\r\n"); }

 private:
  fixture::TempDir m_shelf;
  int m_previous;
};

TEST_F(FreeCatalogName, TakenNamesGetTheNextNumber) {
  writeCatalog("FOTKY");
  writeCatalog("FOTKY (2)");
  writeCatalog("ZÁLOHA");
  const struct {
    std::string wanted, name;
  } cases[] = {
      {"NOVÝ", "NOVÝ"},
      {"FOTKY", "FOTKY (3)"},
      {"ZÁLOHA", "ZÁLOHA (2)"},
      {"a/b\tc", "a_b_c"},  // bytes a catalog name may not hold
      {"", "disk"},
      {"..", "disk"},
  };
  for (const auto &c : cases) EXPECT_EQ(catalog::freeCatalogName(c.wanted), c.name) << c.wanted;
}

TEST_F(FreeCatalogName, ALongLabelIsCutBetweenLetters) {
  // "ž" is two bytes; a cut between them would leave a name that is no UTF-8.
  const std::size_t max = catalog::maxCatalogName();
  const std::string label = std::string(max - 1, 'a') + "žž";
  const std::string name = catalog::freeCatalogName(label);
  EXPECT_EQ(name, std::string(max - 1, 'a'));
  writeCatalog(name);
  const std::string second = catalog::freeCatalogName(label);
  EXPECT_EQ(second, std::string(max - 4, 'a') + " (2)");
  EXPECT_TRUE(catalog::isValidCatalogName(second));
}

}  // namespace
