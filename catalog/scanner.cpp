/*
 * Walks a directory tree once and hands each step to one or more receivers: the feed that makes
 * catalog entries, then the archive lister, then the caller's own receiver. With all three, the
 * tees are nested, which gives that order for every entry. The archives are finished only after a
 * complete walk, and a cancel during either stage makes the result false.
 */
#include "catalog/scanner.h"

#include <optional>

#include "catalog/catalog_files.h"
#include "catalog/catalog_writer.h"
#include "catalog/disc_card_scan.h"
#include "catalog/entry_feed.h"
#include "platform/drives.h"

namespace catalog {

namespace {

// Hands a walk to two receivers: the catalog's entries and a caller's own.
class WalkTee : public platform::TreeReceiver {
 public:
  WalkTee(platform::TreeReceiver &first, platform::TreeReceiver &second) : m_first(first), m_second(second) {}
  void beginListing(std::string_view directory) override {
    m_first.beginListing(directory);
    m_second.beginListing(directory);
  }
  void entry(const platform::DirEntry &entry) override {
    m_first.entry(entry);
    m_second.entry(entry);
  }
  void endListing() override {
    m_first.endListing();
    m_second.endListing();
  }

 private:
  platform::TreeReceiver &m_first;
  platform::TreeReceiver &m_second;
};

bool walkInto(const std::string &root, platform::TreeReceiver &lines, platform::WalkObserver *observer) {
  // A letter without a root has nothing to walk: an empty listing, as an unreadable drive.
  if (root.empty()) {
    // This path closes the root listing without a beginListing, and its true counts as a whole
    // walk, not as a cancel.
    lines.endListing();
    return true;
  }
  return platform::walkTree(root, lines, observer) == platform::WalkEnd::kComplete;
}

}  // namespace

bool CreateCatalog(char driveLetter, const std::string &name, const std::string &description, const std::string &owner,
                   platform::WalkObserver *observer, const ArchiveScanOptions &archives, ArchiveScanSummary *summary) {
  return CreateFolderCatalog(platform::drives().rootOf(driveLetter), name, description, owner, observer, archives,
                             summary);
}

bool CreateFolderCatalog(const std::string &root, const std::string &name, const std::string &description,
                         const std::string &owner, platform::WalkObserver *observer,
                         const ArchiveScanOptions &archives, ArchiveScanSummary *summary,
                         platform::TreeReceiver *alsoTo, const MakeSideFiles &moreSides) {
  ArchiveContentsFile contents(CatalogFiles(name).member(kArchiveContentsEnding), archives);
  ScanCard card(name, root);
  return writeCatalogFile(
      name, description, owner,
      [&](TreeSink &out) { return ScanWithArchives(root, out, observer, contents, summary, alsoTo); }, {},
      [&] {
        // The callback holds contents and card by reference, so it can run only while this
        // function is active. The caller's side files come first in the list, then the archives',
        // then the card's.
        std::vector<NewSideFile> sides = moreSides ? moreSides() : std::vector<NewSideFile>{};
        contents.addTo(sides);
        card.addTo(sides);
        return sides;
      });
}

bool ScanWithArchives(const std::string &root, TreeSink &out, platform::WalkObserver *observer,
                      ArchiveContentsFile &archives, ArchiveScanSummary *summary, platform::TreeReceiver *alsoTo) {
  std::optional<WalkTee> both;
  if (alsoTo) both.emplace(archives, *alsoTo);
  // The cast gives both arms of the choice one type; without a second receiver the archives take
  // the walk directly.
  platform::TreeReceiver &receiver = both ? static_cast<platform::TreeReceiver &>(*both) : archives;
  if (!ScanDirectory(root, out, observer, &receiver)) return false;
  const ArchiveScanSummary listed =
      archives.finish([observer] { return observer && observer->cancelRequested(); });
  // A listing cut short by a cancel still fills the summary, while a cancelled walk has returned
  // above and leaves the caller's summary untouched.
  if (summary) *summary = listed;
  // A cancel may arrive while the archives are being finished, after the walk itself succeeded, so
  // the observer is asked once more.
  return !(observer && observer->cancelRequested());
}

bool ScanDirectory(const std::string &root, TreeSink &out, platform::WalkObserver *observer,
                   platform::TreeReceiver *alsoTo) {
  EntryFeed feed(out);
  if (alsoTo == nullptr) return walkInto(root, feed, observer);
  WalkTee tee(feed, *alsoTo);
  return walkInto(root, tee, observer);
}

}  // namespace catalog
