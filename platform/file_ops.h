// File operations of the core and the settings: removing a file, and replacing one whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/signal_cleanup.h"
#include "platform/unique_fd.h"

namespace platform {

class TextWriter;

// Whether anything stands under the name, of whatever kind: a link counts even when it leads
// nowhere.
bool nameIsTaken(const std::string &path) noexcept;

// Makes `path` the working directory, where catalogs are found. Throws IoError.
void changeDirectory(const std::string &path);

// Removes a file (never a directory). False when it could not be removed; a caller that must
// report the failure uses the errno left behind.
bool removeFile(const std::string &path) noexcept;

// Gives `from` the name `to`, never replacing what stands under `to`: EEXIST then, and nothing
// changes. Uses renameat2(RENAME_NOREPLACE), or a hard link and an unlink where the file system
// lacks it. Throws IoError.
void renameNoReplace(const std::string &from, const std::string &to);

// The renameat2 call that renameNoReplace makes: a test puts one in its place that fails as an
// old kernel or a file system without RENAME_NOREPLACE does (EINVAL), to reach the fallback.
// nullptr brings the system's back.
using RenameAt2 = int (*)(int fromDir, const char *from, int toDir, const char *to, unsigned flags);
void setRenameAt2(RenameAt2 call) noexcept;

// Puts `to` in place of `from`, replacing it (rename). Throws IoError.
void renameReplacing(const std::string &from, const std::string &to);

// A second name `to` (which must be free) for the file `from` (links followed): a hard link, or
// a copy of its bytes where the file system takes no hard links, which appears under `to` only
// when whole. Throws IoError.
void keepSecondName(const std::string &from, const std::string &to);
// The file that writing to `path` would reach: symbolic links followed, link by link, to the
// first name that is not a link (which need not exist yet). Throws IoError (a loop of links).
std::string writeTargetOf(const std::string &path);

// Whether a file stands under `path` (links followed) that nobody may write: no write bit at all,
// the mark of a file its owner protected (root passes over the permissions, but not over that).
bool isReadOnlyFile(const std::string &path) noexcept;

// Whether what stands under `path` (links followed) is neither a plain file nor a directory: a
// fifo, a device, a socket.
bool isSpecialFile(const std::string &path) noexcept;

// Whether the file `path` (which need not exist) lies in the working directory itself, however
// the path reaches it.
bool liesInWorkingDirectory(const std::string &path) noexcept;

// Whether two names lead to the same file (links followed), or to files of the same bytes: a
// second name that keepSecondName made is the same file either way. False when either is
// missing. Throws IoError when the bytes cannot be read.
bool sameFile(const std::string &a, const std::string &b);

// Brings the file's bytes to the disk (fsync). Throws IoError.
void syncFile(const std::string &path);

// Removes what a killed FileReplacement of `path` left: the plain files of its temporary names,
// never a link or anything else. Only while no one else may be writing `path`.
void removeLeftoverTemporaries(const std::string &path) noexcept;

// The size in bytes of a file, or 0 when it cannot be told: for sizing buffers, never for
// deciding what to read.
std::uint64_t fileSizeOrZero(const std::string &path) noexcept;

// A new version of a file, written beside it and put in its place only when complete, so that
// a failure (a full disk, a cancelled scan, a crash) leaves the old file exactly as it was.
//
// The new content goes into a temporary file of a unique name in the target's directory,
// created exclusively (never opened through an existing name or a symbolic link). commit()
// flushes it to the disk, closes it and renames it over the target; abort() (or destruction
// without commit) removes it. Where the target is a symbolic link, the link stays and the file
// it points to is replaced, in that file's directory. A target that exists and is not a plain
// file (a directory, a fifo, a device) is refused with "File access denied" before anything is
// written. An existing target's permission bits carry over to its replacement.
//
// A rename passes over the target's own protection: made with kRefuseUnwritable, the
// replacement refuses a target that the user may not write (by its permissions, for the
// effective user) or that is read-only (no write bit at all, which holds for root too), with
// "File access denied", as writing into it in place would be refused.
//
//   FileReplacement file(path);      // throws IoError when the file cannot be created
//   TextWriter out(file);            // or ::write(file.fd(), ...)
//   ... out.writeLine(...) ...
//   out.close();                     // the writer's last bytes reach the temporary file
//   file.commit();                   // throws IoError; the target is then unchanged
class FileReplacement {
 public:
  enum Protection { kReplaceAny, kRefuseUnwritable };
  explicit FileReplacement(const std::string &target, Protection protection = kReplaceAny);
  // A replacement whose new content is that of the file `contentsOf`, complete already: the same
  // file where the file system takes hard links, else a copy. Only to be committed.
  FileReplacement(const std::string &target, const std::string &contentsOf);
  ~FileReplacement();  // abort() unless committed
  FileReplacement(const FileReplacement &) = delete;
  FileReplacement &operator=(const FileReplacement &) = delete;

  // The descriptor of the temporary file, open for writing; -1 after commit() or abort().
  int fd() const noexcept { return m_file.get(); }
  // The file that commit() replaces (a symbolic link's target, resolved).
  const std::string &targetPath() const noexcept { return m_target; }
  // The temporary file's path, for reading back what was written before commit().
  std::string temporaryPath() const { return m_directory + "/" + m_temporaryName; }

  void commit();
  void abort() noexcept;

 private:
  std::string m_target;         // the plain file to replace, links resolved
  std::string m_directory;      // its directory
  std::string m_temporaryName;  // the temporary file's name in m_directory
  UniqueFd m_directoryFd;       // m_directory, held so that create and rename happen in the same place
  UniqueFd m_file;              // the temporary file, while it is being written
  std::unique_ptr<TemporaryName> m_removedBySignal;  // the temporary file, while it is there
  bool m_done = false;
};

// Writes `target` anew through `writeLines`, as FileReplacement does: a failure anywhere
// (thrown by the writer or by `writeLines`) leaves the old file and removes the new one.
void replaceTextFile(const std::string &target, const std::function<void(TextWriter &)> &writeLines,
                     FileReplacement::Protection protection = FileReplacement::kReplaceAny);

}  // namespace platform
