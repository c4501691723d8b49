// A few threads that run tasks in the order they are given: work that waits on a disk (the
// directories of archives) done beside a walk instead of after it, and work split over many
// catalogs (the shelf search, the duplicate passes).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
 public:
  // At least one thread. A process short of threads may start fewer than asked: the tasks then
  // wait for those it has; throws (std::system_error) only when none could start.
  explicit WorkerPool(unsigned threads);
  // Runs the tasks given, then ends the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool &) = delete;
  WorkerPool &operator=(const WorkerPool &) = delete;

  // A task must not throw; one that must tell of a failure hands it on (std::packaged_task).
  void run(std::function<void()> task);

 private:
  void work();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_tasks;
  bool m_ending = false;
  std::vector<std::thread> m_threads;  // last: the threads start once the rest is there
};

// The workers for `tasks` tasks when `wanted` are asked for (0: one per core): never more than
// the tasks.
unsigned workerCount(unsigned wanted, std::size_t tasks);

// Runs `job` for every index below `count` on workerCount(workers, count) threads of a pool, each
// index once; returns when all are done.
void forEachIndex(std::size_t count, unsigned workers, const std::function<void(std::size_t index)> &job);

}  // namespace platform
