// Reading a disc off the user-interface thread, with a progress snapshot and a cancel request.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/tree_walk.h"

namespace ui {

// One scan that writes a catalog (catalog::CreateCatalog of a drive, or CreateFolderCatalog of
// a folder), run on a thread of its own. The user-interface thread asks for
// progress() whenever it likes and may cancel(); `finished` is called once, on the scan's
// thread, when the scan has ended (it must only hand the news over, for example by a queued
// call). result() then gives the outcome. Destroying a running job cancels it and waits.
class ScanJob : private platform::WalkObserver {
 public:
  struct Progress {
    std::uint64_t entries = 0;  // entries read so far
    std::string directory;      // the native path of the directory being read
  };

  // Writes the catalog, following the observer it is given; false when that cancelled it.
  using Scan = std::function<bool(platform::WalkObserver *observer)>;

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

  std::function<void()> m_finished;
  std::atomic<bool> m_cancel{false};
  mutable std::mutex m_progressLock;
  Progress m_progress;         // guarded by m_progressLock
  bool m_complete = false;     // written by the scan's thread before `finished`
  std::exception_ptr m_error;  // likewise
  std::thread m_thread;        // last: started once everything above exists
};

}  // namespace ui
