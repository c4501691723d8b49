/*
 * Runs queued tasks on a fixed set of threads that share one deque, guarded by a mutex and
 * announced through a condition variable. The destructor lets the queue drain before it joins, and
 * forEachIndex relies on that to wait for its work.
 */
#include "platform/worker_pool.h"

#include <algorithm>
#include <atomic>

namespace platform {

WorkerPool::WorkerPool(unsigned threads) {
  threads = std::max(threads, 1u);
  try {
    m_threads.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) m_threads.emplace_back([this] { work(); });
  } catch (...) {
    // Threads already started keep the pool usable.
    if (m_threads.empty()) throw;
  }
}

WorkerPool::~WorkerPool() {
  {
    // Set under the mutex, so a worker between its check and its wait cannot miss the wake-up.
    std::lock_guard<std::mutex> hold(m_mutex);
    m_ending = true;
  }
  m_wake.notify_all();
  for (std::thread &thread : m_threads) thread.join();
}

void WorkerPool::run(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_tasks.push_back(std::move(task));
  }
  m_wake.notify_one();
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> hold(m_mutex);
      m_wake.wait(hold, [this] { return m_ending || !m_tasks.empty(); });
      if (m_tasks.empty()) return;  // ending, and nothing left to run
      task = std::move(m_tasks.front());
      m_tasks.pop_front();
    }
    // Runs unlocked, so other workers can take tasks meanwhile.
    task();
  }
}

unsigned workerCount(unsigned wanted, std::size_t tasks) {
  if (wanted == 0) wanted = std::max(1u, std::thread::hardware_concurrency());
  // No tasks give 0 workers; 8 wanted for 3 tasks give 3.
  return unsigned(std::min<std::size_t>(wanted, tasks));
}

void forEachIndex(std::size_t count, unsigned workers, const std::function<void(std::size_t index)> &job) {
  const unsigned threads = workerCount(workers, count);
  if (threads == 0) return;
  // Declared before the pool, so it outlives the threads that use it.
  std::atomic<std::size_t> next{0};
  // Each task takes the next index until none is left; the pool's end waits for them all.
  WorkerPool pool(threads);
  for (unsigned i = 0; i < threads; ++i)
    pool.run([&] {
      for (std::size_t index; (index = next++) < count;) job(index);
    });
}

}  // namespace platform
