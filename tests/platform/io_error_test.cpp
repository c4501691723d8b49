// errno onto the program's error codes and messages.
#include "platform/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

struct ErrnoCase {
  int err;
  int code;
  const char *message;
};

const ErrnoCase kErrnoCases[] = {
    {ENOENT, 2, "File not found"},
    {ENOTDIR, 3, "Invalid filename"},
    {EMFILE, 4, "Too many open files"},
    {ENFILE, 4, "Too many open files"},
    {EACCES, 5, "File access denied"},
    {EPERM, 5, "File access denied"},
    {EROFS, 5, "File access denied"},
    {ENOSPC, 101, "Disk full"},
    {EDQUOT, 101, "Disk full"},
    {EIO, 5, "I/O error 5"},  // shares its number with access denied, but not its message
    {EISDIR, 21, "I/O error 21"},
    {EBUSY, 16, "I/O error 16"},
    {ETXTBSY, 26, "I/O error 26"},
};

TEST(IoError, FromErrnoMapsOntoTheTable) {
  for (const ErrnoCase &c : kErrnoCases) {
    SCOPED_TRACE(c.err);
    const IoError e = IoError::fromErrno(c.err);
    EXPECT_EQ(e.code(), c.code);
    EXPECT_STREQ(e.what(), c.message);
  }
}

TEST(IoError, MessagesOfTheProgramsOwnCodes) {
  EXPECT_STREQ(IoError(kReadBeyondEnd).what(), "Read beyond end of file");
  EXPECT_STREQ(IoError(kInvalidNumericInput).what(), "Invalid numeric input");
  EXPECT_EQ(ioMessage(kDiskFull), "Disk full");
  EXPECT_EQ(ioMessage(32), "I/O error 32");
}

// ENOENT on opening says whether the file or a directory on its way is missing.
TEST(IoError, FromOpenTellsAMissingDirectoryFromAMissingFile) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("diskarta-ioerror-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "x";
  struct OpenCase {
    std::string path;
    int code;
  } cases[] = {
      {(dir / "missing.cd").string(), kFileNotFound},          {(dir / "nodir" / "missing.cd").string(), kPathNotFound},
      {(dir / "file" / "missing.cd").string(), kPathNotFound},  // a file where a directory should be
      {"missing-in-working-directory.cd", kFileNotFound},      {"/missing-at-root.cd", kFileNotFound},
  };
  for (const OpenCase &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IoError::fromOpen(c.path, ENOENT).code(), c.code);
  }
  EXPECT_EQ(IoError::fromOpen((dir / "nodir" / "x").string(), EACCES).code(), kAccessDenied);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
