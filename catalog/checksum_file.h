// The checksums beside a catalog, NAME.cd.sha256: lines that `sha256sum -c --strict` checks in
// the disc's root, and comment lines with what the program needs beyond the hash.
//
//   # diskarta sha256 1
//   #= SIZE MTIME HASHED                the file of the next line: full size, last write and
//   HEX  PATH                           when it was hashed (seconds since the epoch, UTC)
//   #? MESSAGE                          a file that could not be read: the system's message,
//   #! SIZE MTIME HASHED OFFSET  PATH   and the byte where reading failed
//
// PATH is relative to the disc's root, its names joined by "/". A hash line whose path holds a
// backslash, an LF or a CR begins with a backslash and writes them \\, \n and \r, as coreutils
// does; a #! line always writes its path so. Lines end with LF.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/sha256.h"

namespace platform {
class FileReplacement;
}  // namespace platform

namespace catalog {

// The ending of the side file, registered with the catalog's family of files.
inline constexpr std::string_view kChecksumEnding = ".sha256";

struct FileChecksum {
  std::string path;  // relative to the disc's root, "/" between names, the name bytes as they are
  std::uint64_t size = 0;
  std::time_t mtime = 0;
  std::time_t hashed = 0;
  bool readable = true;
  Sha256Digest digest{};         // when readable
  std::string errorMessage;      // when not: the system's message
  std::uint64_t errorOffset = 0; // and the byte where reading failed
};

// A side file that cannot be read as one: the message is Czech and names the line.
class ChecksumFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole side file's text for these files, in their order.
std::string checksumFileText(const std::vector<FileChecksum> &files);

// One file of a side file as it is read; the views last for the call.
struct ChecksumEntry {
  std::string_view path;  // unescaped
  std::uint64_t size = 0;
  std::time_t mtime = 0;
  std::time_t hashed = 0;
  bool readable = true;
  Sha256Digest digest{};  // when readable
  std::string_view errorMessage;
  std::uint64_t errorOffset = 0;
  std::size_t line = 0;  // the line it was read from (its hash line, or its #! line)
};

// Hands each file of a side file's text to `each`, in the file's order, building nothing: for
// readers of thousands of side files. Throws ChecksumFileError as parseChecksumFile does, but
// for a path given twice, which it does not look for.
void forEachChecksum(std::string_view text, const std::function<void(const ChecksumEntry &)> &each);
// The same for the side file `path`; throws as readChecksumFile does.
void forEachChecksumIn(const std::string &path, const std::function<void(const ChecksumEntry &)> &each);

// Reads a side file's text. Throws ChecksumFileError for a damaged file: a wrong hash length, a
// bad escape, a line twice, a cut-off file, a line of no known form.
std::vector<FileChecksum> parseChecksumFile(std::string_view text);

// A name or message as one line holds it: \\, \n and \r for a backslash, an LF and a CR.
std::string escapedLineText(std::string_view text);
// And back. Throws ChecksumFileError "řádek N: chybná úniková sekvence v názvu".
std::string unescapedLineText(std::string_view text, std::size_t lineNumber);

// `count` decimal numbers, each followed by one blank; `text` keeps what follows them.
bool takeLineNumbers(std::string_view &text, std::uint64_t *numbers, std::size_t count);

// A side file's whole text. Throws platform::IoError.
std::string sideFileText(const std::string &path);
// The same into `text`, whose room is kept.
void readSideFileInto(const std::string &path, std::string &text);

// The side file of the catalog `name` (NAME.cd.sha256).
std::string checksumFileFor(std::string_view name);

// Writes the side file whole, replacing the old one only when complete. Throws platform::IoError.
void writeChecksumFile(const std::string &path, const std::vector<FileChecksum> &files);

// Writes the side file's text into `file`, left for its caller to commit (a new version's side
// file). Throws platform::IoError.
void writeChecksumsInto(platform::FileReplacement &file, const std::vector<FileChecksum> &files);

// Reads a side file. Throws platform::IoError ("File not found" when there is none) or
// ChecksumFileError, whose message names the file and the line.
std::vector<FileChecksum> readChecksumFile(const std::string &path);

}  // namespace catalog
