#include "catalog/disc_verify.h"

#include <unordered_map>
#include <unordered_set>

#include "catalog/catalog_name.h"
#include "catalog/catalog_replay.h"
#include "catalog/catalog_writer.h"
#include "catalog/checksum_file.h"
#include "catalog/checksum_scan.h"
#include "catalog/tree_sink.h"

namespace catalog {

namespace {

// The catalog's files as "A/B/name" in the names the catalog stores.
class StoredPaths : public TreeSink {
 public:
  void entry(const TreeEntry &entry) override {
    if (entry.directory) return;
    std::string path(entry.parentPath);
    for (char &c : path)
      if (c == '\\') c = '/';
    path.append(entry.name);
    m_paths.insert(std::move(path));
  }
  void endListing() override {}
  bool has(const std::string &path) const { return m_paths.count(path) != 0; }

 private:
  std::unordered_set<std::string> m_paths;
};

// A disc path in the names the catalog stores for it.
std::string storedPath(std::string_view relative) {
  std::string path;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = relative.find('/', start);
    path += storedEntryName(relative.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos) return path;
    path += '/';
    start = slash + 1;
  }
}

VerifyFinding findingOf(const FileChecksum &stored, const FileChecksum *now) {
  VerifyFinding f;
  f.path = stored.path;
  f.size = stored.size;
  if (now == nullptr) {
    f.kind = VerifyKind::kMissing;
    return f;
  }
  f.size = now->size;
  if (!now->readable) {
    f.kind = VerifyKind::kUnreadable;
    f.errorMessage = now->errorMessage;
    f.errorOffset = now->errorOffset;
  } else if (now->size != stored.size || now->mtime != stored.mtime) {
    f.kind = VerifyKind::kChanged;
  } else {
    f.kind = now->digest == stored.digest ? VerifyKind::kOk : VerifyKind::kDamaged;
  }
  return f;
}

}  // namespace

std::string_view verifyKindText(VerifyKind kind) {
  static constexpr std::string_view kTexts[kVerifyKinds] = {"v pořádku", "poškozený", "změněný",
                                                            "chybí",     "nový",      "nečitelný"};
  return kTexts[static_cast<std::size_t>(kind)];
}

bool VerifyReport::allGood() const {
  for (std::size_t k = 1; k < kVerifyKinds; ++k)
    if (counts[k] != 0) return false;
  return complete;
}

VerifyReport verifyDisc(const std::string &name, const std::string &root, unsigned threads,
                        platform::WalkObserver *walkObserver, HashObserver *hashObserver) {
  const std::vector<FileChecksum> stored = readChecksumFile(checksumFileFor(name));
  StoredPaths catalogPaths;
  replayCatalog(catalogFileFor(name), catalogPaths);
  VerifyReport report;
  DiscFileCollector disc;
  if (platform::walkTree(root, disc, walkObserver) == platform::WalkEnd::kCancelled) {
    report.complete = false;
    return report;
  }
  std::unordered_map<std::string_view, const DiscFile *> onDisc;
  for (const DiscFile &file : disc.files()) onDisc.emplace(file.relative, &file);
  std::unordered_set<std::string_view> known;
  std::vector<DiscFile> toRead;
  for (const FileChecksum &sum : stored) {
    known.insert(sum.path);
    const auto found = onDisc.find(sum.path);
    if (sum.readable && found != onDisc.end()) toRead.push_back(*found->second);
  }
  bool cancelled = false;
  const std::vector<FileChecksum> now = hashDiscFiles(toRead, threads, hashObserver, cancelled);
  std::unordered_map<std::string_view, const FileChecksum *> read;
  for (const FileChecksum &sum : now) read.emplace(sum.path, &sum);
  const auto add = [&report](VerifyFinding &&f) {
    ++report.counts[static_cast<std::size_t>(f.kind)];
    report.findings.push_back(std::move(f));
  };
  for (const FileChecksum &sum : stored) {
    const bool present = onDisc.count(sum.path) != 0;
    if (!present) {
      add(findingOf(sum, nullptr));
    } else if (sum.readable) {
      const auto found = read.find(sum.path);
      if (found != read.end()) add(findingOf(sum, found->second));
    }
  }
  for (const DiscFile &file : disc.files()) {
    if (known.count(file.relative) || catalogPaths.has(storedPath(file.relative))) continue;
    VerifyFinding f;
    f.kind = VerifyKind::kNew;
    f.path = file.relative;
    f.size = file.size;
    add(std::move(f));
  }
  report.complete = !cancelled;
  return report;
}

}  // namespace catalog
