// Reading files' bytes for checksums: in the order the medium holds them, in large sequential
// reads, with a seam through which a test makes a read fail at a chosen offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "platform/unique_fd.h"

namespace platform {

// One file to read: its native path and the inode number the walk saw.
struct PlacedFile {
  std::string path;
  std::uint64_t ino = 0;
};

// The indices of `files` in the order to read them so that the medium is read front to back:
// by the physical offset of each file's first extent where the file system tells it (FIEMAP),
// else by inode number (which follows the allocation order of most file systems), else as
// given. Files without data, or that cannot be opened, keep their place among equals. Never
// throws for a file; a file system that gives neither keeps the order given.
std::vector<std::size_t> mediumOrder(const std::vector<PlacedFile> &files);

// The size and last-write time of an open file, as a verify compares them.
struct FileStamp {
  std::uint64_t size = 0;
  std::time_t mtime = 0;
};

// What ContentFile throws for a name under which no plain file stands (a link, a fifo, a
// device, a directory): "File access denied", and no content to hash.
class NotPlainFile : public IoError {
 public:
  NotPlainFile() : IoError(kAccessDenied) {}
};

// One plain file open for reading from its start to its end. Links are not followed and a
// fifo or device under the name is refused ("File access denied"), so a read never waits.
// The kernel is told the reads are sequential.
class ContentFile {
 public:
  // Throws IoError.
  explicit ContentFile(const std::string &path);

  // Up to `size` bytes into `into`, as many as there are unless a failure is near; 0 only at
  // the end. Throws IoError when no byte can be read; offset() is then where it failed.
  std::size_t read(char *into, std::size_t size);
  std::uint64_t offset() const { return m_offset; }
  const FileStamp &stamp() const { return m_stamp; }

 private:
  std::string m_path;
  UniqueFd m_fd;
  FileStamp m_stamp;
  std::uint64_t m_offset = 0;
  int m_faultError = 0;             // an injected fault for this file, 0 for none
  std::uint64_t m_faultOffset = 0;  // where it strikes
};

// For tests: reading `path` (as given to ContentFile) fails with errno `error` once the read
// has come to `offset`; the bytes before it read normally. Until clearReadFaults().
void injectReadFault(const std::string &path, std::uint64_t offset, int error);
void clearReadFaults();

}  // namespace platform
