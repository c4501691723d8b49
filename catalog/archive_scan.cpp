/*
 * Lists archives on worker threads while a walk reports them, and writes the results in the walk's
 * order. Directory calls keep a stack of open paths, and each archive entry adds a future to a
 * queue, filled by a worker or at once from the previous listings. The queue is emptied only from
 * its front, so the order in which workers finish does not matter. Workers use just the options
 * and the stop flag of the shared object; the rest stays with the calling thread. After the walk,
 * finish() must run before addTo().
 */
#include "catalog/archive_scan.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/file_ops.h"
#include "platform/io_error.h"
#include "platform/text_file.h"
#include "platform/worker_pool.h"

namespace catalog {

namespace {

// Listings done ahead of the side file's writing: enough to keep the workers busy, few enough
// that memory holds at most this many archives' members.
constexpr std::size_t kListingsAhead = 64;

// What a member's line takes in the side file, about: its path and the rest of the line.
std::uint64_t bytesOf(const ArchiveContentsLine &line) { return line.path.size() + 40; }

ArchiveState stateOf(platform::ArchiveListingStatus status) {
  switch (status) {
    case platform::ArchiveListingStatus::Listed: return ArchiveState::Listed;
    case platform::ArchiveListingStatus::Unreadable: return ArchiveState::Unreadable;
    default: return ArchiveState::Capped;
  }
}

struct ArchiveToList {
  std::string nativePath;  // to open
  std::string discPath;    // its place on the disc, "/" between the steps
};

// Lists one archive on a worker; `stop` ends it early when the scan is given up.
ArchiveListingLines listOne(const ArchiveToList &archive, const ArchiveScanOptions &options,
                            const std::atomic<bool> &stop) {
  ArchiveListingLines lines;
  const platform::ArchiveListing listing =
      platform::listArchiveAt(archive.nativePath, options.maxMembersPerArchive, [&](const platform::ArchiveMember &m) {
        ArchiveContentsLine line;
        line.kind = ArchiveContentsLine::Member;
        line.path = m.path;
        line.size = m.size;
        if (m.hasMtime) line.mtime = m.mtime;
        line.isDirectory = m.isDirectory;
        lines.bytes += bytesOf(line);
        lines.members.push_back(std::move(line));
        // The member is stored before the test, so a listing that grows too large ends just past
        // the cap, and write() sees that and cuts it. Relaxed order is enough because the flag
        // guards no other data.
        return lines.bytes <= options.maxSideFileBytes && !stop.load(std::memory_order_relaxed);
      });
  lines.head.kind = ArchiveContentsLine::Archive;
  lines.head.path = archive.discPath;
  lines.head.size = listing.fileSize;
  lines.head.mtime = listing.fileMtime;
  lines.head.state = stateOf(listing.status);
  if (lines.head.state == ArchiveState::Unreadable) lines.members.clear();
  return lines;
}

// Wraps a carried listing as a future that is already fulfilled, so that it takes its place in the
// same queue as those still being read.
std::future<ArchiveListingLines> ready(ArchiveListingLines lines) {
  std::promise<ArchiveListingLines> promise;
  promise.set_value(std::move(lines));
  return promise.get_future();
}

}  // namespace

PreviousListings readPreviousListings(const std::string &sideFile) {
  PreviousListings previous;
  if (!platform::nameIsTaken(sideFile)) return previous;
  try {
    ArchiveContentsReader reader(sideFile);
    ArchiveListingLines *current = nullptr;
    for (ArchiveContentsLine line; reader.next(line);) {
      if (line.kind == ArchiveContentsLine::Archive) {
        previous.deepest = std::max(previous.deepest, platform::archiveReadingOf(line.path));
        // References to elements of an unordered_map survive rehashing, so `current` stays good
        // while archives are added. A path that comes twice keeps its later listing.
        ArchiveListingLines &lines = previous.byPath[line.path];
        lines = ArchiveListingLines{std::move(line), {}, 0};
        current = &lines;
      } else if (current) {
        current->bytes += bytesOf(line);
        current->members.push_back(std::move(line));
      }
    }
  } catch (const std::exception &) {
    return {};  // nothing carried over: every archive is read again
  }
  return previous;
}

struct ArchiveContentsFile::Pending {
  // The members are built in the order they are declared: the writer needs the text output, which
  // needs the replacement.
  explicit Pending(const std::string &sideFile) : file(sideFile), out(file), writer(out) {}
  platform::FileReplacement file;
  platform::TextWriter out;
  ArchiveContentsWriter writer;
  std::uint64_t bytes = 0;
};

ArchiveContentsFile::ArchiveContentsFile(std::string sideFile, const ArchiveScanOptions &options,
                                         PreviousListings previous)
    : m_sideFile(std::move(sideFile)), m_options(options), m_previous(std::move(previous)) {}

// Queued tasks refer to this object. Raising the flag first makes a listing under way stop at its
// next member, so the pool's end is not held up by a long archive.
ArchiveContentsFile::~ArchiveContentsFile() { m_stop = true; }

void ArchiveContentsFile::beginListing(std::string_view directory) {
  // The first open listing is the root, whose length entry() cuts off to get places on the disc.
  if (m_directories.empty()) m_rootLength = directory.size();
  m_directories.emplace_back(directory);
}

void ArchiveContentsFile::entry(const platform::DirEntry &entry) {
  if (entry.attr & platform::kAttrDirectory || m_directories.empty()) return;
  const platform::ArchiveReading reading = platform::archiveReadingOf(entry.name);
  if (reading == platform::ArchiveReading::None || reading > m_options.deepest) return;
  const std::string &directory = m_directories.back();
  // With root "/mnt/disc" and directory "/mnt/disc/SW", "pack.zip" is opened as
  // "/mnt/disc/SW/pack.zip" and recorded as "SW/pack.zip". A root that ends in "/" gets no second
  // one.
  ArchiveToList archive{directory + (directory.ends_with('/') ? "" : "/") + entry.name, {}};
  std::string_view inside = std::string_view(directory).substr(std::min(m_rootLength, directory.size()));
  while (inside.starts_with('/')) inside.remove_prefix(1);
  archive.discPath = inside.empty() ? entry.name : std::string(inside) + "/" + entry.name;
  const auto before = m_previous.byPath.find(archive.discPath);
  if (before != m_previous.byPath.end() && before->second.head.size == entry.fullSize &&
      before->second.head.mtime == entry.mtime) {
    m_listings.push_back(ready(std::move(before->second)));
    // What is left in this map after the walk is gone from the disc or was read anew, which
    // changedFromPrevious() relies on.
    m_previous.byPath.erase(before);
    ++m_summary.carried;
  } else {
    ++m_readAnew;
    if (!m_pool) m_pool = std::make_unique<platform::WorkerPool>(m_options.threads);
    // A packaged_task can only be moved; the shared pointer makes the lambda given to the pool
    // copyable. An exception from the listing is kept in the future and thrown by get() in
    // writeListed().
    auto task = std::make_shared<std::packaged_task<ArchiveListingLines()>>(
        [this, archive = std::move(archive)] { return listOne(archive, m_options, m_stop); });
    m_listings.push_back(task->get_future());
    m_pool->run([task] { (*task)(); });
  }
  writeListed(nullptr);
}

void ArchiveContentsFile::endListing() {
  if (!m_directories.empty()) m_directories.pop_back();
}

// Without `giveUp` this only takes what is ready, unless more than 64 listings wait: with 65 it
// blocks on the first, which holds the walk back until the workers catch up.
bool ArchiveContentsFile::writeListed(const std::function<bool()> *giveUp) {
  while (!m_listings.empty()) {
    std::future<ArchiveListingLines> &first = m_listings.front();
    if (giveUp) {
      // A long listing (a whole tar) is waited for in short steps, so that a cancel is heard.
      while (first.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (*giveUp && (*giveUp)()) return false;
    } else if (first.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
               m_listings.size() <= kListingsAhead) {
      return true;
    }
    ArchiveListingLines listing = first.get();
    m_listings.pop_front();
    write(std::move(listing));
  }
  return true;
}

void ArchiveContentsFile::write(ArchiveListingLines listing) {
  // Later listings are still taken from the queue, but dropped and not counted.
  if (m_summary.sideFileFull) return;
  if (!m_pending) m_pending = std::make_unique<Pending>(m_sideFile);
  // The cap on the side file cuts the archive that crosses it, and nothing after it is written.
  if (m_pending->bytes + listing.bytes > m_options.maxSideFileBytes) {
    // With a cap of 1000, 750 already used and five members of 100 each, two fit (950) and the
    // third would reach 1050. The archive's own line is written even when no member fits.
    std::uint64_t bytes = 0;
    std::size_t fit = 0;
    while (fit < listing.members.size() &&
           m_pending->bytes + bytes + bytesOf(listing.members[fit]) <= m_options.maxSideFileBytes)
      bytes += bytesOf(listing.members[fit++]);
    listing.members.resize(fit);
    listing.bytes = bytes;
    if (listing.head.state == ArchiveState::Listed) listing.head.state = ArchiveState::Capped;
    m_summary.sideFileFull = true;
  }
  if (listing.head.state == ArchiveState::Unreadable) {
    m_summary.unreadable.push_back(listing.head.path);
  } else {
    ++m_summary.archives;
    m_summary.members += listing.members.size();
    if (listing.head.state == ArchiveState::Capped) m_summary.capped.push_back(listing.head.path);
  }
  // The head goes first because a reader assigns members to the archive line above them.
  m_pending->writer.write(listing.head);
  for (const ArchiveContentsLine &member : listing.members) m_pending->writer.write(member);
  m_pending->bytes += listing.bytes;
}

ArchiveScanSummary ArchiveContentsFile::finish(const std::function<bool()> &cancelled) {
  // Giving up leaves the remaining futures queued; the flag ends the listings still running, and
  // the summary covers only what was written.
  if (!writeListed(&cancelled)) m_stop = true;
  return m_summary;
}

void ArchiveContentsFile::addTo(std::vector<NewSideFile> &sides) {
  if (!m_pending) return;
  // The output is closed before its file is handed on. `sides` gets a pointer into this object,
  // which must therefore outlive its use.
  m_pending->out.close();
  sides.push_back({kArchiveContentsEnding, &m_pending->file});
}

}  // namespace catalog
