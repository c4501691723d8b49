// How far a scan that writes a catalog has come, kept for the user-interface thread while the
// scan runs in a background runner.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "catalog/content_hasher.h"
#include "platform/tree_walk.h"

namespace ui {

class JobControl;

class ScanProgress {
 public:
  struct Snapshot {
    std::uint64_t entries = 0;  // entries read so far
    std::string directory;      // the native path of the directory being read
    bool hashing = false;       // reading the files' contents for their checksums, after the walk
    std::uint64_t bytesRead = 0, bytesTotal = 0;
    double hashingSeconds = 0;  // since the reading of contents began
  };

  // Writes the catalog, following the observers it is given (the walk's, and the reading of
  // contents for checksums); false when they cancelled it.
  using Scan = std::function<bool(platform::WalkObserver *walk, catalog::HashObserver *hash)>;

  // Runs `scan` on the calling thread (the runner's): its observers keep the snapshot, tell
  // `control` of each change and cancel when it asks to stop.
  bool run(const Scan &scan, JobControl &control);
  Snapshot snapshot() const;

 private:
  class Observer;

  mutable std::mutex m_lock;
  Snapshot m_snapshot;  // guarded by m_lock
};

}  // namespace ui
