/*
 * Turns a walk of a disc into checksums and puts them beside the catalog, with a new version or on
 * their own. During the walk the collector records names and folders; afterwards the files are
 * hashed, or first matched against the earlier checksums so that the rest alone is read. The two
 * scan functions hand this work to the catalog writers as callbacks, so hashing runs when the
 * writer asks for its side files. The callbacks share local variables by reference, and those
 * variables must outlive the writer's call.
 */
#include "catalog/checksum_scan.h"

#include <algorithm>
#include <ctime>
#include <future>
#include <unordered_map>

#include "catalog/catalog_files.h"
#include "catalog/catalog_writer.h"
#include "catalog/disc_card_scan.h"
#include "catalog/scanner.h"
#include "catalog/tree_sink.h"
#include "platform/file_ops.h"

namespace catalog {

namespace {

// Adds no separator after an empty directory or one that already ends in it: "" and "a" give "a",
// "/" and "a" give "/a".
std::string joined(std::string_view directory, std::string_view name, char separator) {
  std::string path(directory);
  if (!path.empty() && path.back() != separator) path += separator;
  path += name;
  return path;
}

}  // namespace

// Derives the relative path from the enclosing listing and the last directory entry, so no other
// directory entry may come between a directory's entry and its listing. The outermost listing is
// the root, with an empty path; below it come "foto", then "foto/2020".
void DiscFileCollector::beginListing(std::string_view directory) {
  std::string relative = m_open.empty() ? std::string() : joined(m_folders[m_open.back()].relative, m_lastDirectory, '/');
  m_open.push_back(static_cast<std::uint32_t>(m_folders.size()));
  m_folders.push_back({std::move(relative), std::string(directory)});
}

void DiscFileCollector::entry(const platform::DirEntry &entry) {
  if (entry.attr & platform::kAttrDirectory) {
    m_lastDirectory = entry.name;
    return;
  }
  // Without an open listing there is no folder to refer to, and back() on an empty vector is
  // undefined.
  if (m_open.empty()) return;
  // The start is the length of m_names before the append, so the record must be made first. An
  // offset stays valid when the string grows and moves, which a view would not.
  m_seen.push_back({m_names.size(), static_cast<std::uint32_t>(entry.name.size()), m_open.back(), entry.ino,
                    entry.fullSize, entry.mtime});
  m_names.append(entry.name);
}

void DiscFileCollector::endListing() {
  if (!m_open.empty()) m_open.pop_back();  // none for a root that was never walked
}

std::vector<DiscFile> &DiscFileCollector::files() {
  // The list is made once: entries received after the first call would not appear in it.
  if (m_made) return m_files;
  m_made = true;
  m_files.reserve(m_seen.size());
  for (const Seen &file : m_seen) {
    const Folder &folder = m_folders[file.folder];
    const std::string_view name = std::string_view(m_names).substr(file.nameStart, file.nameSize);
    m_files.push_back({joined(folder.relative, name, '/'), {joined(folder.native, name, '/'), file.ino}, file.size,
                       file.mtime});
  }
  return m_files;
}

// Size and date come from the stamp taken while hashing, not from the walk, so that a later update
// compares with the file that was hashed.
std::vector<FileChecksum> hashDiscFiles(const std::vector<DiscFile> &files, unsigned threads, HashObserver *observer,
                                        bool &cancelled) {
  std::vector<platform::PlacedFile> placed;
  placed.reserve(files.size());
  std::uint64_t total = 0;
  for (const DiscFile &file : files) {
    placed.push_back(file.placed);
    // These are the walk's sizes, so the announced total can differ from the bytes read when a
    // file changes in between.
    total += file.size;
  }
  if (observer) observer->starting(total);
  const std::vector<HashOutcome> outcomes = hashFiles(placed, threads, observer);
  // One time serves the whole run, taken after hashing has ended.
  const std::time_t now = std::time(nullptr);
  std::vector<FileChecksum> sums;
  cancelled = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const HashOutcome &o = outcomes[i];
    // An unfinished file is the sign of a cancelled run. A cancel that comes after the last file
    // was finished therefore leaves this false.
    cancelled = cancelled || !o.done;
    if (!o.done || !o.plainFile) continue;
    FileChecksum sum;
    sum.path = files[i].relative;
    sum.size = o.stamp.size;
    sum.mtime = o.stamp.mtime;
    sum.hashed = now;
    sum.readable = o.readable;
    sum.digest = o.digest;
    sum.errorMessage = o.errorMessage;
    sum.errorOffset = o.errorOffset;
    sums.push_back(std::move(sum));
  }
  return sums;
}

// With a, b and c on the disc and only b changed, toHash holds b alone, and the result is the old
// a, the fresh b and the old c.
std::vector<FileChecksum> carryOverChecksums(const std::vector<DiscFile> &files,
                                             const std::vector<FileChecksum> &previous, bool rehash, unsigned threads,
                                             HashObserver *observer, bool &cancelled) {
  // The keys are views into the paths of `previous`, and `kept` points at its elements, so it must
  // not change during the call. With `rehash` the map stays empty and no file finds an old
  // checksum.
  std::unordered_map<std::string_view, const FileChecksum *> before;
  if (!rehash)
    for (const FileChecksum &sum : previous) before.emplace(sum.path, &sum);
  // Each file's checksum kept, or the index of the file to hash, in the files' order.
  std::vector<const FileChecksum *> kept(files.size(), nullptr);
  std::vector<DiscFile> toHash;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto found = before.find(files[i].relative);
    const FileChecksum *old = found == before.end() ? nullptr : found->second;
    // A file that could not be read last time is tried again, even with the same size and date.
    if (old && old->readable && old->size == files[i].size && old->mtime == files[i].mtime)
      kept[i] = old;
    else
      toHash.push_back(files[i]);
  }
  const std::vector<FileChecksum> hashed = hashDiscFiles(toHash, threads, observer, cancelled);
  // Looked up by path because `hashed` can be shorter than toHash: a file that was not plain, or
  // not finished before a cancel, is missing there and is left out of the result too.
  std::unordered_map<std::string_view, const FileChecksum *> fresh;
  for (const FileChecksum &sum : hashed) fresh.emplace(sum.path, &sum);
  std::vector<FileChecksum> sums;
  sums.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (kept[i]) {
      sums.push_back(*kept[i]);
    } else if (const auto found = fresh.find(files[i].relative); found != fresh.end()) {
      sums.push_back(*found->second);
    }
  }
  return sums;
}

std::optional<UpdateOutcome> updateCatalogWithChecksums(const std::string &name, std::string_view description,
                                                        std::string_view owner, const std::string &root,
                                                        const ChecksumUpdate &wanted,
                                                        platform::WalkObserver *walkObserver,
                                                        HashObserver *hashObserver,
                                                        const ConfirmEmptyScan &confirmEmptyScan,
                                                        bool &hashingCancelled, const ArchiveScanOptions &archives,
                                                        ArchiveScanSummary *summary) {
  // Set here because hashing may not run at all, for instance when nothing changed.
  hashingCancelled = false;
  ScanCard card(name, root);
  if (!wanted.otherDisc) card.refuseOtherDisc();
  const std::string side = checksumFileFor(name);
  const bool had = platform::nameIsTaken(side);
  // An existing side file is kept up to date even when the caller did not ask for checksums.
  const bool withChecksums = had || wanted.checksums || wanted.rehash;
  // The old checksums are read while the disc is walked, and are there (or their error is
  // thrown) before the new version can take the catalog's place.
  std::future<std::vector<FileChecksum>> reading = std::async(std::launch::async, [had, side] {
    // The thread works on its own copies of `had` and `side`. If a step before get() throws, the
    // future's destructor waits for the thread to end.
    return had ? readChecksumFile(side) : std::vector<FileChecksum>{};
  });
  std::vector<FileChecksum> previous;
  DiscFileCollector files;
  const auto checksums = [&] {
    return carryOverChecksums(files.files(), previous, wanted.rehash, wanted.threads, hashObserver, hashingCancelled);
  };
  // The list of side files holds a pointer to this replacement, so it must live outside the
  // callback that fills it.
  std::optional<platform::FileReplacement> sums;
  std::optional<ArchiveContentsFile> contents;  // made under the lock, as the old listings are read
  // The new version takes its place with its archives' listing and its checksums, once hashed.
  const auto sides = [&] {
    std::vector<NewSideFile> made;
    // Needs the scan callback to have run, since that is where `contents` gets its value.
    contents->addTo(made);
    card.addTo(made);
    if (!withChecksums) return made;
    sums.emplace(side);
    writeChecksumsInto(*sums, checksums());
    made.push_back({kChecksumEnding, &*sums});
    return made;
  };
  std::optional<UpdateOutcome> outcome = updateCatalog(
      name, description, owner,
      [&](TreeSink &out) {
        const std::string listings = CatalogFiles(name).member(kArchiveContentsEnding);
        // Its depth must be read before it is moved into `contents` below.
        PreviousListings before = readPreviousListings(listings);
        ArchiveScanOptions deepest = archives;
        if (deepest.deepest != platform::ArchiveReading::None)
          deepest.deepest = std::max(deepest.deepest, before.deepest);
        contents.emplace(listings, deepest, std::move(before));
        const bool walked =
            ScanWithArchives(root, out, walkObserver, *contents, summary, withChecksums ? &files : nullptr);
        // Waits for the old checksums and rethrows their error inside the scan. It also fills
        // `previous` before checksums() compares against it.
        previous = reading.get();
        return walked;
      },
      confirmEmptyScan, sides, [&] { return contents->changedFromPrevious(); });
  // A scan that changed nothing left the catalog, and so its checksums, as they were; the card
  // has the facts of this scan, and the checksums alone are new when asked for.
  contents.reset();  // its unused replacement goes before the lock clears temporaries
  if (outcome && !outcome->replaced) {
    platform::FileLock lock = CatalogFiles(name).lock();
    card.writeAlone();
    // Without an old side file `previous` is empty, so all files are hashed. With one and no
    // `rehash`, the collected paths are not even joined.
    if (withChecksums && (!had || wanted.rehash)) writeChecksumFile(side, checksums());
  }
  return outcome;
}

ChecksumScanEnd createCatalogWithChecksums(const std::string &root, const std::string &name,
                                           const std::string &description, const std::string &owner,
                                           platform::WalkObserver *walkObserver, HashObserver *hashObserver,
                                           unsigned threads, const ArchiveScanOptions &archives,
                                           ArchiveScanSummary *summary) {
  DiscFileCollector collector;
  // Written through the callback below, so it stays false when the callback does not run.
  bool cancelled = false;
  // Made under the catalog's lock, which clears what killed writers left.
  std::optional<platform::FileReplacement> sums;
  // The catalog waits for the hashing, so that it takes its place with its checksums.
  const auto hashed = [&] {
    sums.emplace(checksumFileFor(name));
    writeChecksumsInto(*sums, hashDiscFiles(collector.files(), threads, hashObserver, cancelled));
    // The pointer must stay valid after this callback returns, which is why `sums` belongs to the
    // enclosing function.
    return std::vector<NewSideFile>{{kChecksumEnding, &*sums}};
  };
  if (!CreateFolderCatalog(root, name, description, owner, walkObserver, archives, summary, &collector, hashed))
    return ChecksumScanEnd::kWalkCancelled;
  return cancelled ? ChecksumScanEnd::kHashingCancelled : ChecksumScanEnd::kComplete;
}

}  // namespace catalog
