// Archives made at test time by Debian's own tools (zip, 7z, xorriso, tar) from a small tree
// with Czech names, nested folders and a large sparse member.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/tree_fixture.h"

namespace fixture {

// Runs a shell command in dir; throws when it fails.
inline void runIn(const std::string &dir, const std::string &command) {
  const std::string line = "cd '" + dir + "' && { " + command + "; } >/dev/null 2>&1";
  if (std::system(line.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// dir/tree: "Fotky 2009/léto/pláž.jpg" (5 bytes) and "Fotky 2009/čtení.txt" (0 bytes).
inline void makeArchiveTree(const std::string &dir) {
  makeDir(dir + "/tree");
  makeDir(dir + "/tree/Fotky 2009");
  makeDir(dir + "/tree/Fotky 2009/léto");
  testsupport::writeFile(dir + "/tree/Fotky 2009/léto/pláž.jpg", "12345");
  testsupport::writeFile(dir + "/tree/Fotky 2009/čtení.txt", "");
}

}  // namespace fixture
