#include "platform/worker_pool.h"

#include <algorithm>

namespace platform {

WorkerPool::WorkerPool(unsigned threads) {
  threads = std::max(threads, 1u);
  m_threads.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) m_threads.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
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
    task();
  }
}

}  // namespace platform
