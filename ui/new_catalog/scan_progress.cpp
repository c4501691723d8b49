/*
 * Carries a scan's progress from the thread that runs it to the one that shows it. run() hands the
 * scan a single observer in both roles, which writes each change into the shared snapshot and then
 * notifies the job control. The same control answers the scan's cancel checks.
 */
#include "ui/new_catalog/scan_progress.h"

#include <chrono>

#include "ui/controls/background_runner.h"

namespace ui {

class ScanProgress::Observer : public platform::WalkObserver, public catalog::HashObserver {
 public:
  Observer(ScanProgress &progress, JobControl &control) : m_progress(progress), m_control(control) {}

  void reading(std::string_view directory, std::uint64_t entriesSoFar) override {
    {
      const std::lock_guard<std::mutex> lock(m_progress.m_lock);
      m_progress.m_snapshot.entries = entriesSoFar;
      m_progress.m_snapshot.directory.assign(directory);
    }
    // The lock is already released here, so a snapshot() set off by this report need not wait for
    // it.
    m_control.reportProgress();
  }
  // Both the walk and the reading of contents stop when asked.
  bool cancelRequested() override { return m_control.stopRequested(); }
  void starting(std::uint64_t totalBytes) override {
    m_hashStart = std::chrono::steady_clock::now();
    {
      const std::lock_guard<std::mutex> lock(m_progress.m_lock);
      m_progress.m_snapshot.hashing = true;
      m_progress.m_snapshot.bytesTotal = totalBytes;
    }
    m_control.reportProgress();
  }
  void bytesRead(std::uint64_t total) override {
    // Counts from the time set by starting(), which must come first.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_hashStart;
    {
      const std::lock_guard<std::mutex> lock(m_progress.m_lock);
      m_progress.m_snapshot.bytesRead = total;
      m_progress.m_snapshot.hashingSeconds = elapsed.count();
    }
    m_control.reportProgress();
  }

 private:
  ScanProgress &m_progress;
  JobControl &m_control;
  std::chrono::steady_clock::time_point m_hashStart;
};

bool ScanProgress::run(const Scan &scan, JobControl &control) {
  // The observer lives on this stack frame, so the scan must not use its pointers after returning.
  Observer observer(*this, control);
  return scan(&observer, &observer);
}

ScanProgress::Snapshot ScanProgress::snapshot() const {
  const std::lock_guard<std::mutex> lock(m_lock);
  return m_snapshot;
}

}  // namespace ui
