// A few threads that run tasks in the order they are given: work that waits on a disk (the
// directories of archives) done beside a walk instead of after it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
 public:
  // At least one thread.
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

}  // namespace platform
