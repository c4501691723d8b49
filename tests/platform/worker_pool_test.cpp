// The worker pool's split of indices: how many workers a request means, and every index done
// once, on several threads at once.
#include "platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(WorkerPool, CountIsBoundByTheTasks) {
  struct Case {
    unsigned wanted;
    std::size_t tasks;
    unsigned expected;
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (const Case &c : {Case{4, 10, 4}, Case{4, 2, 2}, Case{4, 0, 0}, Case{0, 100000, cores}, Case{0, 1, 1}})
    EXPECT_EQ(platform::workerCount(c.wanted, c.tasks), c.expected) << c.wanted << " for " << c.tasks;
}

TEST(WorkerPool, EveryIndexOnceOnSeveralThreads) {
  constexpr std::size_t kCount = 1000;
  std::vector<std::atomic<int>> done(kCount);
  std::mutex lock;
  std::set<std::thread::id> threads;
  std::condition_variable allThere;
  int waiting = 0;
  platform::forEachIndex(kCount, 3, [&](std::size_t index) {
    ++done[index];
    {
      const std::lock_guard<std::mutex> guard(lock);
      threads.insert(std::this_thread::get_id());
    }
    // The first indices wait until three workers hold one each: the three run at once. A pool
    // of fewer threads fails here after the bound instead of hanging.
    if (index < 3) {
      std::unique_lock<std::mutex> guard(lock);
      ++waiting;
      allThere.notify_all();
      EXPECT_TRUE(allThere.wait_for(guard, std::chrono::seconds(30), [&] { return waiting >= 3; }));
    }
  });
  for (std::size_t i = 0; i < kCount; ++i) EXPECT_EQ(done[i], 1) << i;
  EXPECT_EQ(threads.size(), 3u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(WorkerPool, NoTaskRunsNothing) {
  bool ran = false;
  platform::forEachIndex(0, 4, [&](std::size_t) { ran = true; });
  EXPECT_FALSE(ran);
}

}  // namespace
