// Hashing the contents of many files: one thread reads them in the medium's order, in long
// reads into a pool of buffers, and other threads hash what it read, so that reading waits for
// hashing only when every buffer is full.
#pragma once

#include <cstdint>
#include <vector>

#include "catalog/sha256.h"
#include "platform/content_read.h"

namespace catalog {

struct HashOutcome {
  bool done = false;  // false when the run was cancelled before this file was finished
  bool plainFile = true;  // false for a link, fifo or device: no content, no checksum
  bool readable = true;
  Sha256Digest digest{};
  platform::FileStamp stamp;      // of the open file, as it was read
  std::string errorMessage;       // when not readable: the system's message
  std::uint64_t errorOffset = 0;  // and the byte where reading failed
};

// Follows a hashing run, on the reading thread.
class HashObserver {
 public:
  virtual ~HashObserver() = default;
  // Before the first read: the bytes to read in all.
  virtual void starting(std::uint64_t totalBytes) { (void)totalBytes; }
  // After each read: the bytes read so far in the whole run.
  virtual void bytesRead(std::uint64_t total) { (void)total; }
  // Asked before each read; true ends the run: what is hashed by then stays done.
  virtual bool cancelRequested() { return false; }
  // When the file at `index` of the run is done: called on the hashing threads and the reading
  // thread, several at once.
  virtual void fileDone(std::size_t index, const HashOutcome &outcome) {
    (void)index;
    (void)outcome;
  }
};

// Hashes every file with `threads` hashing threads (at least one). Results are indexed as
// `files`. A file that cannot be opened or read is done and not readable; nothing throws for
// a file. Throws platform::IoError when the process runs out of descriptors or memory.
std::vector<HashOutcome> hashFiles(const std::vector<platform::PlacedFile> &files, unsigned threads,
                                   HashObserver *observer = nullptr);

// The hashing threads to use on this machine.
unsigned defaultHashThreads();

}  // namespace catalog
