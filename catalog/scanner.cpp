#include "catalog/scanner.h"

#include "catalog/catalog_writer.h"
#include "catalog/entry_feed.h"
#include "platform/drives.h"

namespace catalog {

bool CreateCatalog(char driveLetter, const std::string &name, const std::string &description, const std::string &owner,
                   platform::WalkObserver *observer) {
  return CreateFolderCatalog(platform::drives().rootOf(driveLetter), name, description, owner, observer);
}

bool CreateFolderCatalog(const std::string &root, const std::string &name, const std::string &description,
                         const std::string &owner, platform::WalkObserver *observer) {
  return writeCatalogFile(name, description, owner,
                          [&](TreeSink &out) { return ScanDirectory(root, out, observer); });
}

bool ScanDirectory(const std::string &root, TreeSink &out, platform::WalkObserver *observer) {
  EntryFeed lines(out);
  // A letter without a root has nothing to walk: an empty listing, as an unreadable drive.
  if (root.empty()) {
    lines.endListing();
    return true;
  }
  return platform::walkTree(root, lines, observer) == platform::WalkEnd::kComplete;
}

}  // namespace catalog
