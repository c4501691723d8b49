#include "catalog/checksum_scan.h"

#include <ctime>

#include "catalog/catalog_writer.h"
#include "catalog/scanner.h"
#include "catalog/tree_sink.h"
#include "platform/file_ops.h"

namespace catalog {

namespace {

std::string joined(std::string_view directory, std::string_view name, char separator) {
  std::string path(directory);
  if (!path.empty() && path.back() != separator) path += separator;
  path += name;
  return path;
}

}  // namespace

void DiscFileCollector::beginListing(std::string_view directory) {
  m_relative.push_back(m_relative.empty() ? std::string() : joined(m_relative.back(), m_lastDirectory, '/'));
  m_native.emplace_back(directory);
}

void DiscFileCollector::entry(const platform::DirEntry &entry) {
  if (entry.attr & platform::kAttrDirectory) {
    m_lastDirectory = entry.name;
    return;
  }
  if (m_native.empty()) return;
  m_files.push_back({joined(m_relative.back(), entry.name, '/'), {joined(m_native.back(), entry.name, '/'), entry.ino}});
}

void DiscFileCollector::endListing() {
  if (m_native.empty()) return;  // a root that was never walked
  m_relative.pop_back();
  m_native.pop_back();
}

std::vector<FileChecksum> hashDiscFiles(const std::vector<DiscFile> &files, unsigned threads, HashObserver *observer,
                                        bool &cancelled) {
  std::vector<platform::PlacedFile> placed;
  placed.reserve(files.size());
  for (const DiscFile &file : files) placed.push_back(file.placed);
  const std::vector<HashOutcome> outcomes = hashFiles(placed, threads, observer);
  const std::time_t now = std::time(nullptr);
  std::vector<FileChecksum> sums;
  cancelled = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const HashOutcome &o = outcomes[i];
    cancelled = cancelled || !o.done;
    if (!o.done || !o.plainFile) continue;
    FileChecksum sum;
    sum.path = files[i].relative;
    sum.size = o.stamp.size;
    sum.mtime = o.stamp.mtime;
    sum.hashed = now;
    sum.readable = o.readable;
    sum.digest = o.digest;
    sum.errorCode = o.errorCode;
    sum.errorOffset = o.errorOffset;
    sums.push_back(std::move(sum));
  }
  return sums;
}

ChecksumScanEnd createCatalogWithChecksums(const std::string &root, const std::string &name,
                                           const std::string &description, const std::string &owner,
                                           platform::WalkObserver *walkObserver, HashObserver *hashObserver,
                                           unsigned threads) {
  DiscFileCollector collector;
  const bool walked = writeCatalogFile(name, description, owner, [&](TreeSink &out) {
    return ScanDirectory(root, out, walkObserver, &collector);
  });
  if (!walked) return ChecksumScanEnd::kWalkCancelled;
  bool cancelled = false;
  writeChecksumFile(checksumFileFor(name), hashDiscFiles(collector.files(), threads, hashObserver, cancelled));
  return cancelled ? ChecksumScanEnd::kHashingCancelled : ChecksumScanEnd::kComplete;
}

}  // namespace catalog
