// The shelf's order of catalog names: by caption as shown, Czech letters of their own, names
// written on Windows decoded first, equal captions in the order found.
#include "catalog/shelf_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/caption_collator.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

// The names are bytes as found on disk, so two spellings of one caption can stand side by side;
// the sort has to keep both and only rearrange them.
TEST(ShelfOrder, CaptionsAsShown) {
  const catalog::CaptionCollator czech("cs_CZ");
  // The literal is split because a \x escape takes every hex digit after it, and the "e" of "esko"
  // is one.
  std::vector<std::string> names = {"hora",
                                    "chata",
                                    "\xC8"
                                    "esko",
                                    "čaj",
                                    "C",
                                    "b",
                                    "a",
                                    "Česko",
                                    "10",
                                    "9"};
  catalog::sortInShelfOrder(names, czech);
  // Digits compare one by one, so "10" precedes "9"; "ch" counts as a letter after "h", so "chata"
  // follows "hora". The two spellings of "Česko" tie, and the one with the \xC8 byte stays first
  // as it was in the input.
  const std::vector<std::string> expected = {"10",
                                             "9",
                                             "a",
                                             "b",
                                             "C",
                                             "čaj",
                                             "\xC8"
                                             "esko",
                                             "Česko",
                                             "hora",
                                             "chata"};
  EXPECT_EQ(names, expected);
}

TEST(ShelfOrder, TheFolder) {
  fixture::TempDir dir;
  for (const char *name : {"b.cd", "a.cd", "c.cd", "x.txt"}) testsupport::writeFile(dir / name, "");
  // A directory with the right ending must still be left out, just as x.txt is.
  fixture::makeDir(dir / "d.cd");
  EXPECT_EQ(catalog::shelfCatalogNames(dir.path()), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
