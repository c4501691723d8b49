// The scratch folder: the preferred one when it can be written, else TMPDIR, then /tmp.
#include "platform/scratch_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/tree_fixture.h"

namespace {

// One candidate after another is made unusable and the next must be returned: a missing path, a
// regular file and a folder without write permission are all passed over.
TEST(ScratchFolder, TakesThePreferredFolderThenTmpdirThenTmp) {
  const fixture::TempDir dir;
  const std::string preferred = dir / "shm", tmpdir = dir / "tmp", file = dir / "file";
  fixture::makeDir(preferred);
  fixture::makeDir(tmpdir);
  std::ofstream(file) << "x";
  {
    const fixture::ScopedEnv env("TMPDIR", tmpdir.c_str());
    EXPECT_EQ(platform::scratchFolder(preferred), preferred);
    EXPECT_EQ(platform::scratchFolder(dir / "missing"), tmpdir);
    EXPECT_EQ(platform::scratchFolder(file), tmpdir);
    if (::geteuid() != 0) {  // root writes into any folder
      ::chmod(preferred.c_str(), 0555);
      // Mode 0555 still lets the folder be listed and entered, so being a directory is not enough
      // to be chosen.
      EXPECT_EQ(platform::scratchFolder(preferred), tmpdir);
      ::chmod(preferred.c_str(), 0755);
    }
  }
  // With the preferred folder missing as well, neither of these TMPDIR values may be returned.
  for (const char *unusable : {"", "/nonexistent-tmpdir"}) {
    const fixture::ScopedEnv env("TMPDIR", unusable);
    EXPECT_EQ(platform::scratchFolder(dir / "missing"), "/tmp") << unusable;
  }
}

}  // namespace
