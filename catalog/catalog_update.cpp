#include "catalog/catalog_update.h"

#include <cerrno>
#include <future>

#include "catalog/catalog_files.h"
#include "catalog/catalog_name.h"
#include "catalog/disc_card_shelf.h"
#include "catalog/shelf.h"
#include "platform/file_lock.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace catalog {

namespace {

std::uint64_t entriesOf(const CatalogTotals &t) { return t.files + t.directories; }

std::string baseNameOf(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

std::optional<UpdateOutcome> updateCatalog(const std::string &name, std::string_view description,
                                           std::string_view owner, const WriteListing &writeListing,
                                           const ConfirmEmptyScan &confirmEmptyScan,
                                           const MakeSideFiles &makeSides,
                                           const std::function<bool()> &sidesChanged) {
  const std::string catalogFile = catalogFileFor(name);
  const CatalogFiles files(name);
  platform::FileLock lock = files.lock();
  // A previous version that the user protected is kept: the update is refused before it reads.
  if (platform::isReadOnlyFile(files.backup()))
    throw platform::IoError(platform::kAccessDenied).about(files.backup());
  const std::pair<std::string, std::string> oldHeader = ReadCatalogHeader(catalogFile);
  UpdateComparison comparison(catalogFile);
  const auto writeAndBuild = [&](TreeSink &writer) {
    TreeTee both{&writer, &comparison.scanned()};
    return writeListing(both);
  };
  UpdateOutcome outcome;
  const auto compare = [&](const std::string &temporaryPath) {
    if (comparison.emptiesTheCatalog() && !confirmEmptyScan()) return false;
    // The comparison runs while the new file reaches the disk.
    comparison.start();
    platform::syncFile(temporaryPath);
    outcome.diff = comparison.result();
    // Nothing new: the restore point stays what it was.
    outcome.replaced = !outcome.diff.changes.empty() ||
                       oldHeader != std::pair(storedHeaderText(description), storedHeaderText(owner)) ||
                       (sidesChanged && sidesChanged());
    return outcome.replaced;
  };
  try {
    if (!writeCatalogVersion(files, lock, description, owner, writeAndBuild, compare, makeSides) && outcome.replaced)
      return std::nullopt;
  } catch (const CatalogFiles::BackupNotKept &e) {
    outcome.backupNotKept = e;
  }
  return outcome;
}

CatalogFacts readPreviousVersion(std::string_view name) {
  const CatalogFiles files(name);
  if (!files.hasBackup()) throw platform::IoError(platform::kFileNotFound);
  const auto unreadable = [&] {
    return platform::IoError::withMessage(platform::kInvalidNumericInput,
                                          "Předchozí verze (" + baseNameOf(files.backup()) + ") není čitelný katalog");
  };
  CatalogFacts facts;
  try {
    facts = describeCatalog(files.backup());
  } catch (const platform::IoError &e) {
    // What cannot be read for want of a right or a resource says so; anything else (a folder)
    // is no catalog.
    if (e.code() == platform::kAccessDenied || e.code() == platform::kTooManyOpenFiles) throw;
    throw unreadable();
  }
  if (!facts.complete || facts.unreadableSizes != 0) throw unreadable();
  return facts;
}

CatalogFacts restorePreviousVersion(std::string_view name, const CatalogTotals *expected) {
  const CatalogFiles files(name);
  platform::FileLock lock = files.lock();
  CatalogFacts facts = readPreviousVersion(name);
  if (expected && (facts.files != expected->files || facts.directories != expected->directories))
    throw platform::IoError::withMessage(platform::kFileNotFound,
                                         "Předchozí verze, kterou zpráva ukazuje, už v záloze není");
  // The user's fields are the disc's, not a version's: where the disc is now stays so.
  const DiscCardFile card = readDiscCard(files.member(kDiscCardEnding));
  files.restoreBackup(lock);
  if (card.exists) keepUserCardFields(files, card.card);
  return facts;
}

bool renameCatalog(std::string_view from, std::string_view to) {
  checkCatalogName(to);
  const CatalogFiles source(from), target(to);
  // Taken in one order by every renamer, so that two renames never wait for each other.
  const bool sourceFirst = source.name() < target.name();
  platform::FileLock first = (sourceFirst ? source : target).lock();
  platform::FileLock second = (sourceFirst ? target : source).lock();
  return source.renameTo(to, sourceFirst ? second : first);
}

}  // namespace catalog
