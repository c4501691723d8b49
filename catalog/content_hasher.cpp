/*
 * Computes SHA-256 of many files with one reading thread and several hashing threads. The caller's
 * thread reads the files in the medium's order into pooled buffers and queues each piece to the
 * worker chosen for that file; the worker hashes it and gives the buffer back. The fixed pool
 * bounds memory and makes the reader wait when hashing falls behind. Outcomes are stored under the
 * file's index, so they come back in the order of the input, and the workers must be joined before
 * the outcomes are returned.
 */
#include "catalog/content_hasher.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/io_error.h"

namespace catalog {

namespace {

constexpr std::size_t kSlabSize = std::size_t{1} << 20;
// A read into less room than this left in a buffer takes a fresh buffer instead: reads stay long.
constexpr std::size_t kShortestRead = std::size_t{64} << 10;

// A buffer that several files' reads may share; back in the pool when its last user lets go.
struct Slab {
  // Plain new[] leaves the bytes uninitialized, so a buffer may be read only as far as a file read
  // has filled it.
  std::unique_ptr<char[]> bytes{new char[kSlabSize]};
  std::atomic<int> users{0};
};

// The reader has one hold on its current buffer and each queued data chunk has another. Workers
// release without taking, so a waiting take() gets a buffer once the queues drain.
class SlabPool {
 public:
  explicit SlabPool(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) m_all.push_back(std::make_unique<Slab>());
    for (const auto &slab : m_all) m_free.push_back(slab.get());
  }
  // A free buffer, held once by the caller; waits while all are in use.
  Slab *take() {
    std::unique_lock<std::mutex> hold(m_lock);
    m_freed.wait(hold, [this] { return !m_free.empty(); });
    Slab *slab = m_free.back();
    m_free.pop_back();
    slab->users = 1;
    return slab;
  }
  void release(Slab *slab) {
    // fetch_sub returns the count before the subtraction, so 1 marks the last user, who alone puts
    // the buffer back.
    if (slab->users.fetch_sub(1) != 1) return;
    {
      const std::lock_guard<std::mutex> hold(m_lock);
      m_free.push_back(slab);
    }
    m_freed.notify_one();
  }

 private:
  std::vector<std::unique_ptr<Slab>> m_all;
  std::vector<Slab *> m_free;
  std::mutex m_lock;
  std::condition_variable m_freed;
};

struct Chunk {
  // The default kind is kQuit, so an empty Chunk{} is the order to stop.
  enum Kind { kData, kEnd, kFailed, kAbandoned, kQuit } kind = kQuit;
  std::size_t file = 0;
  Slab *slab = nullptr;
  const char *bytes = nullptr;
  std::size_t size = 0;
  platform::FileStamp stamp;
  std::string errorMessage;
  std::uint64_t errorOffset = 0;
};

// One hashing thread with its queue. A file's chunks all go to one worker, in order, and the
// reader finishes one file before it starts the next, so a worker hashes one file at a time.
class Worker {
 public:
  Worker(SlabPool &pool, std::vector<HashOutcome> &results, HashObserver *observer)
      : m_pool(pool), m_results(results), m_observer(observer), m_thread([this] { run(); }) {}
  ~Worker() {
    // The queue is first in, first out, so chunks pushed earlier are still handled before the
    // thread ends.
    push(Chunk{});
    m_thread.join();
  }

  void push(Chunk chunk) {
    // Counted before the chunk is queued; otherwise the worker could subtract first and the
    // unsigned count would wrap.
    m_pending += chunk.size;
    {
      const std::lock_guard<std::mutex> hold(m_lock);
      m_queue.push_back(chunk);
    }
    m_ready.notify_one();
  }
  std::uint64_t pendingBytes() const { return m_pending.load(std::memory_order_relaxed); }

 private:
  void run() {
    // One hasher serves file after file, so each file's last chunk, even a failed or abandoned
    // one, must call finish() to leave nothing for the next.
    Sha256 sha;
    for (;;) {
      Chunk chunk;
      {
        std::unique_lock<std::mutex> hold(m_lock);
        m_ready.wait(hold, [this] { return !m_queue.empty(); });
        chunk = m_queue.front();
        m_queue.pop_front();
      }
      // Checked before m_results is indexed, which may be empty when there are no files.
      if (chunk.kind == Chunk::kQuit) return;
      HashOutcome &result = m_results[chunk.file];
      switch (chunk.kind) {
        case Chunk::kData:
          sha.update(chunk.bytes, chunk.size);
          // Only after the update, since a released buffer may be filled again at once.
          m_pool.release(chunk.slab);
          m_pending -= chunk.size;
          break;
        case Chunk::kEnd:
          result.digest = sha.finish();
          result.stamp = chunk.stamp;
          result.done = true;
          // Called on the hashing thread, while the reader or other workers may be calling too, so
          // the observer must bear concurrent calls.
          if (m_observer) m_observer->fileDone(chunk.file, result);
          break;
        case Chunk::kFailed:
          (void)sha.finish();
          result.stamp = chunk.stamp;
          result.readable = false;
          result.errorMessage = chunk.errorMessage;
          result.errorOffset = chunk.errorOffset;
          result.done = true;
          if (m_observer) m_observer->fileDone(chunk.file, result);
          break;
        // The outcome stays not done, which is how a caller recognizes a file cut off by a cancel.
        case Chunk::kAbandoned:
        case Chunk::kQuit:
          (void)sha.finish();
          break;
      }
    }
  }

  SlabPool &m_pool;
  std::vector<HashOutcome> &m_results;
  HashObserver *m_observer;
  std::deque<Chunk> m_queue;
  std::mutex m_lock;
  std::condition_variable m_ready;
  std::atomic<std::uint64_t> m_pending{0};
  std::thread m_thread;
};

// On a tie the first worker wins: pending sizes of 3 MiB, 0 and 0 give the second. The list must
// not be empty.
Worker &leastBusy(std::vector<std::unique_ptr<Worker>> &workers) {
  return **std::min_element(workers.begin(), workers.end(),
                            [](const auto &a, const auto &b) { return a->pendingBytes() < b->pendingBytes(); });
}

bool outOfResources(const platform::IoError &e) { return e.code() == platform::kTooManyOpenFiles; }

}  // namespace

// hardware_concurrency() may return 0 when the number is unknown, which becomes 1; 16 becomes 8.
unsigned defaultHashThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }

std::vector<HashOutcome> hashFiles(const std::vector<platform::PlacedFile> &files, unsigned threads,
                                   HashObserver *observer) {
  std::vector<HashOutcome> results(files.size());
  // At least one worker, as leastBusy needs. Two threads get 4 * 2 + 4 = 12 buffers, 12 MiB in
  // all.
  threads = std::max(threads, 1u);
  // Enough buffers that each worker has work queued while the reader fills the next.
  SlabPool pool(4 * threads + 4);
  // Declared after the pool and the results, so that an exception joins the workers while both
  // still exist.
  std::vector<std::unique_ptr<Worker>> workers;
  for (unsigned i = 0; i < threads; ++i) workers.push_back(std::make_unique<Worker>(pool, results, observer));

  // Kept from one file to the next, so small files share a buffer.
  Slab *current = nullptr;
  std::size_t used = 0;
  std::uint64_t total = 0;
  const auto cancelled = [observer] { return observer != nullptr && observer->cancelRequested(); };
  bool stop = false;
  for (std::size_t index : platform::mediumOrder(files)) {
    if (stop || cancelled()) break;
    std::unique_ptr<platform::ContentFile> file;
    try {
      file = std::make_unique<platform::ContentFile>(files[index].path);
    } catch (const platform::NotPlainFile &) {
      results[index].done = true;
      results[index].plainFile = false;
      if (observer) observer->fileDone(index, results[index]);
      continue;
    } catch (const platform::IoError &e) {
      // Running out of file handles says nothing about this file, so the run ends instead of
      // marking it unreadable.
      if (outOfResources(e)) {
        if (current) pool.release(current);
        throw;
      }
      results[index].done = true;
      results[index].readable = false;
      results[index].errorMessage = e.what();
      if (observer) observer->fileDone(index, results[index]);
      continue;
    }
    Worker &worker = leastBusy(workers);
    for (;;) {
      // Asked before each read, so a cancel waits for one read at most, not for the whole file.
      if (cancelled()) {
        Chunk abandoned;
        abandoned.kind = Chunk::kAbandoned;
        worker.push(abandoned);
        stop = true;
        break;
      }
      // With 1,000,000 of 1,048,576 bytes used, 48,576 remain, less than 65,536, so a fresh buffer
      // is taken. The old one is released first, or it could not return to the pool.
      if (current == nullptr || kSlabSize - used < kShortestRead) {
        if (current) pool.release(current);
        current = pool.take();
        used = 0;
      }
      std::size_t got;
      Chunk chunk;
      chunk.file = index;
      chunk.stamp = file->stamp();
      try {
        got = file->read(current->bytes.get() + used, kSlabSize - used);
      } catch (const platform::IoError &e) {
        // Goes through the queue behind the file's data, so the worker closes the file in order.
        chunk.kind = Chunk::kFailed;
        chunk.errorMessage = e.what();
        chunk.errorOffset = file->offset();
        worker.push(chunk);
        break;
      }
      // The room offered above is not zero, so 0 means the end of the file. An empty file arrives
      // here on its first read.
      if (got == 0) {
        chunk.kind = Chunk::kEnd;
        worker.push(chunk);
        break;
      }
      // Raised before the push: otherwise the worker's release could free the buffer while the
      // reader still fills it.
      ++current->users;
      chunk.kind = Chunk::kData;
      chunk.slab = current;
      chunk.bytes = current->bytes.get() + used;
      chunk.size = got;
      worker.push(chunk);
      used += got;
      total += got;
      if (observer) observer->bytesRead(total);
    }
  }
  if (current) pool.release(current);
  workers.clear();  // each finishes its queue, then quits
  return results;
}

}  // namespace catalog
