/*
 * Runs one scan on its own thread, which starts in the constructor and stores a result or an
 * exception before calling `finished`. Progress reaches the asking thread as a copy made under a
 * mutex, while a cancel travels the other way through an atomic flag. result() joins the thread
 * before it reads the outcome.
 */
#include "ui/new_catalog/scan_job.h"

#include <utility>

namespace ui {

ScanJob::ScanJob(Scan scan, std::function<void()> finished)
    : m_finished(std::move(finished)), m_thread([this, scan = std::move(scan)] { run(scan); }) {}

ScanJob::~ScanJob() {
  cancel();
  if (m_thread.joinable()) m_thread.join();
}

void ScanJob::run(const Scan &scan) {
  try {
    m_complete = scan(this, this);
  } catch (...) {
    // An exception leaving the thread's function would end the program.
    m_error = std::current_exception();
  }
  m_finished();
}

void ScanJob::reading(std::string_view directory, std::uint64_t entriesSoFar) {
  const std::lock_guard<std::mutex> lock(m_progressLock);
  m_progress.entries = entriesSoFar;
  m_progress.directory.assign(directory);
}

void ScanJob::starting(std::uint64_t totalBytes) {
  m_hashStart = std::chrono::steady_clock::now();
  const std::lock_guard<std::mutex> lock(m_progressLock);
  m_progress.hashing = true;
  m_progress.bytesTotal = totalBytes;
}

void ScanJob::bytesRead(std::uint64_t total) {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_hashStart;
  const std::lock_guard<std::mutex> lock(m_progressLock);
  m_progress.bytesRead = total;
  m_progress.hashingSeconds = elapsed.count();
}

ScanJob::Progress ScanJob::progress() const {
  const std::lock_guard<std::mutex> lock(m_progressLock);
  return m_progress;
}

bool ScanJob::result() {
  // The scan's thread has ended its work before `finished`; joining makes what it wrote visible.
  if (m_thread.joinable()) m_thread.join();
  // The exchange empties m_error, so a second call returns m_complete, still false.
  if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
  return m_complete;
}

}  // namespace ui
