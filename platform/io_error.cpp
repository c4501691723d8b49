/*
 * Turns errno values and the program's own codes into IoError objects. An errno first goes through
 * a table of named codes, and the match picks the message; one without a match keeps its number as
 * code and in the text. The open variant settles ENOENT by looking at the directory, then joins
 * the same path, as do both throwing helpers.
 */
#include "platform/io_error.h"

#include <sys/stat.h>

#include <cerrno>

namespace platform {

namespace {

std::string otherMessage(int code) { return "I/O error " + std::to_string(code); }

// The codes that have a name of their own; -1 for an errno that keeps its number.
int namedCodeOf(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return kAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    default:
      // No named code is negative, so fromErrno can take any value from 0 up as a match.
      return -1;
  }
}

}  // namespace

std::string ioMessage(int code) {
  switch (code) {
    case kFileNotFound:
      return "File not found";
    case kPathNotFound:
      return "Invalid filename";
    case kTooManyOpenFiles:
      return "Too many open files";
    case kAccessDenied:
      return "File access denied";
    case kReadBeyondEnd:
      return "Read beyond end of file";
    case kDiskFull:
      return "Disk full";
    case kInvalidNumericInput:
      return "Invalid numeric input";
    default:
      return otherMessage(code);
  }
}

IoError::IoError(int code) : IoError(code, ioMessage(code), 0) {}

IoError::IoError(int code, const std::string &message, int systemError)
    : std::runtime_error(message), m_code(code), m_systemError(systemError) {}

IoError IoError::fromErrno(int err) {
  const int named = namedCodeOf(err);
  if (named >= 0) return IoError(named, ioMessage(named), err);
  // An errno such as EIO (5) must not read as the named code that shares its number.
  return IoError(err, otherMessage(err), err);
}

IoError IoError::about(std::string file) const {
  // Works on a copy, so the error it is called on keeps its own file name.
  IoError error = *this;
  error.m_file = std::move(file);
  return error;
}

IoError IoError::fromOpen(const std::string &path, int err) {
  if (err == ENOENT) {
    const auto slash = path.rfind('/');
    // "a/b.txt" gives "a", "/b.txt" gives "/", and a bare "b.txt" gives ".", since an empty name
    // would make stat fail.
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat st;
    // stat may overwrite errno here; the result still carries the caller's `err`.
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return IoError(kPathNotFound, ioMessage(kPathNotFound), err);
  }
  return fromErrno(err);
}

void throwErrno() { throw IoError::fromErrno(errno); }

// Returns normally for any other errno, leaving the caller to handle it.
void throwIfOutOfResources(int err) {
  if (err == EMFILE || err == ENFILE || err == ENOMEM) throw IoError::fromErrno(err);
}

}  // namespace platform
