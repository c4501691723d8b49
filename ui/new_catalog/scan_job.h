// Reading a disc off the user-interface thread, with a progress snapshot and a cancel request.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "catalog/content_hasher.h"
#include "platform/tree_walk.h"

namespace ui {

// One scan that writes a catalog (catalog::CreateCatalog of a drive, or CreateFolderCatalog of
// a folder), run on a thread of its own. The user-interface thread asks for
// progress() whenever it likes and may cancel(); `finished` is called once, on the scan's
// thread, when the scan has ended (it must only hand the news over, for example by a queued
// call). result() then gives the outcome. Destroying a running job cancels it and waits.
class ScanJob : private platform::WalkObserver, private catalog::HashObserver {
 public:
  struct Progress {
    std::uint64_t entries = 0;  // entries read so far
    std::string directory;      // the native path of the directory being read
    bool hashing = false;       // reading the files' contents for their checksums, after the walk
    std::uint64_t bytesRead = 0, bytesTotal = 0;
    double hashingSeconds = 0;  // since the reading of contents began
  };

  // Writes the catalog, following the observers it is given (the walk's, and the reading of
  // contents for checksums); false when they cancelled it.
  using Scan = std::function<bool(platform::WalkObserver *walk, catalog::HashObserver *hash)>;

  ScanJob(Scan scan, std::function<void()> finished);
  ~ScanJob() override;
  ScanJob(const ScanJob &) = delete;
  ScanJob &operator=(const ScanJob &) = delete;

  Progress progress() const;
  // Asks the scan to stop at its next entry; the old catalog then stays as it was.
  void cancel() noexcept { m_cancel.store(true, std::memory_order_relaxed); }

  // After `finished`: true when the catalog was written, false when the scan was cancelled;
  // rethrows the scan's error (platform::IoError), so that it reaches the error box here.
  bool result();

 private:
  void run(const Scan &scan);
  void reading(std::string_view directory, std::uint64_t entriesSoFar) override;
  bool cancelRequested() override { return m_cancel.load(std::memory_order_relaxed); }
  void starting(std::uint64_t totalBytes) override;
  void bytesRead(std::uint64_t total) override;

  std::function<void()> m_finished;
  std::atomic<bool> m_cancel{false};
  mutable std::mutex m_progressLock;
  Progress m_progress;         // guarded by m_progressLock
  std::chrono::steady_clock::time_point m_hashStart;  // the scan's thread only
  bool m_complete = false;     // written by the scan's thread before `finished`
  std::exception_ptr m_error;  // likewise
  std::thread m_thread;        // last: started once everything above exists
};

}  // namespace ui
