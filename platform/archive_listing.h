// What an archive file holds, read from its directory through libarchive: the members' names,
// sizes, dates and kinds. Nothing is ever extracted, and no member name reaches the file system.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// How much of an archive a listing reads.
enum class ArchiveReading {
  None,       // not an archive, or not one to open
  Directory,  // formats whose directory is read without decompressing any member (zip, 7z, rar, iso, cab ...)
  Whole,      // tar and compressed tars, whose members are found only by reading the archive through
};

// The kind of listing a file name's ending asks for (case-insensitive: "X.ZIP", "a.tar.gz", "b.tgz").
ArchiveReading archiveReadingOf(std::string_view fileName);

struct ArchiveMember {
  std::string path;  // the member's path inside the archive, its bytes as stored, "/" between the steps
  std::uint64_t size = 0;
  std::time_t mtime = 0;
  bool hasMtime = false;
  bool isDirectory = false;
};

enum class ArchiveListingStatus {
  Listed,          // every member was handed on
  Capped,          // the cap on members was reached: the first ones were handed on
  Stopped,         // the callback asked to stop
  Unreadable,      // damaged, encrypted headers, or not this format after all
};

struct ArchiveListing {
  ArchiveListingStatus status = ArchiveListingStatus::Unreadable;
  std::uint64_t members = 0;  // handed on
  std::string error;          // libarchive's words, for an unreadable archive
  std::uint64_t fileSize = 0;  // of the archive file itself, where it was opened by path
  std::time_t fileMtime = 0;
};

// Lists the archive open at fd (a regular file; read from its start, seeking where the format
// allows) as the format its file name's ending names, handing each member to onMember, which
// returns false to stop. Never more than maxMembers members.
ArchiveListing listArchive(int fd, std::string_view fileName, std::uint64_t maxMembers,
                           const std::function<bool(const ArchiveMember &)> &onMember);

// The same for the archive at `path`, opened for reading only, never through a symbolic link in
// its last step, and only when it is a regular file.
ArchiveListing listArchiveAt(const std::string &path, std::uint64_t maxMembers,
                             const std::function<bool(const ArchiveMember &)> &onMember);

}  // namespace platform
