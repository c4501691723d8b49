#include "catalog/catalog_update.h"

#include <cerrno>
#include <future>

#include "catalog/catalog_files.h"
#include "catalog/catalog_name.h"
#include "catalog/shelf.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace catalog {

namespace {

std::uint64_t entriesOf(const CatalogTotals &t) { return t.files + t.directories; }

// The bytes a catalog file takes for an entry, as a floor of the usual: four lines of which the
// date and the attributes alone take 20. A tree with more entries grows the room once.
constexpr std::size_t kEntryBytes = 48;

// The comparison of an update: the old version read and indexed while the drive is read, the new
// one built as the scan is written (never read back from its file), and the two compared while
// the new file reaches the disk, so that an update costs little more than a scan.
class UpdateComparison {
 public:
  explicit UpdateComparison(const std::string &catalogFile)
      : m_old(std::async(std::launch::async, [catalogFile] {
          CatalogVersion version(catalogFile);
          version.indexByPath();
          return version;
        })) {
    // A tree seldom changes much between two readings: room for about the old catalog's entries.
    const std::size_t oldBytes = platform::fileSizeOrZero(catalogFile);
    m_scanned.reserve(oldBytes / kEntryBytes, oldBytes / 2);
  }

  TreeSink &scanned() { return m_scanned; }

  // Once the scan is whole: whether it holds no entry while the old catalog holds some (an
  // empty or wrong drive). Throws the old catalog's read error.
  bool emptiesTheCatalog() {
    m_before = m_old.get();
    m_after = m_scanned.take();
    return entriesOf(m_after->totals()) == 0 && entriesOf(m_before->totals()) != 0;
  }

  // Compares the two on another thread; the versions are let go there too.
  void start() {
    m_diff = std::async(std::launch::async, [this, dates = platform::DateParser(platform::LocaleFormats::fromLocale())] {
      CatalogDiff diff = diffCatalogVersions(*m_before, *m_after, dates);
      m_before.reset();
      m_after.reset();
      return diff;
    });
  }

  CatalogDiff result() { return m_diff.get(); }

 private:
  std::future<CatalogVersion> m_old;
  VersionBuilder m_scanned;
  std::optional<CatalogVersion> m_before, m_after;
  std::future<CatalogDiff> m_diff;  // last: a comparison under way ends before the versions go
};

}  // namespace

bool hasPreviousVersion(std::string_view name) { return CatalogFiles(name).hasBackup(); }

std::optional<CatalogDiff> updateCatalog(const std::string &name, std::string_view description, std::string_view owner,
                                         const WriteListing &writeListing,
                                         const ConfirmEmptyScan &confirmEmptyScan) {
  const std::string catalogFile = catalogFileFor(name);
  const CatalogFiles files(name);
  const std::string pending = files.pendingOf("");
  // A pending backup that a crash left behind is no one's.
  platform::removeFile(pending);
  UpdateComparison comparison(catalogFile);
  const auto writeAndBuild = [&](TreeSink &writer) {
    TreeTee both{&writer, &comparison.scanned()};
    return writeListing(both);
  };
  const auto compareAndKeepOld = [&](const std::string &) {
    if (comparison.emptiesTheCatalog() && !confirmEmptyScan()) return false;
    comparison.start();
    platform::keepSecondName(catalogFile, pending);
    return true;
  };
  bool replaced = false;
  try {
    replaced = writeCatalogFile(name, description, owner, writeAndBuild, compareAndKeepOld);
  } catch (...) {
    platform::removeFile(pending);
    throw;
  }
  if (!replaced) {
    platform::removeFile(pending);
    return std::nullopt;
  }
  platform::renameReplacing(pending, files.backup());
  files.moveSideFilesToBackup();
  return comparison.result();
}

void restorePreviousVersion(std::string_view name) { CatalogFiles(name).restoreBackup(); }

bool renameCatalog(std::string_view from, std::string_view to) {
  checkCatalogName(to);
  return CatalogFiles(from).renameTo(to);
}

}  // namespace catalog
