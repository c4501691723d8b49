#include "catalog/scanner.h"

#include "catalog/catalog_writer.h"
#include "platform/drives.h"

namespace catalog {

namespace {

// The catalog's lines of a walked tree: four lines an entry, an empty line closing a listing.
class CatalogLines : public platform::TreeReceiver {
 public:
  explicit CatalogLines(CatalogWriter &out) : m_out(out) {}

  void beginListing(std::string_view) override {}
  void entry(const platform::DirEntry &entry) override { m_out.entry(entry); }
  void endListing() override { m_out.endListing(); }

 private:
  CatalogWriter &m_out;
};

}  // namespace

bool CreateCatalog(char driveLetter, const std::string &name, const std::string &description, const std::string &owner,
                   platform::WalkObserver *observer) {
  return CreateFolderCatalog(platform::drives().rootOf(driveLetter), name, description, owner, observer);
}

bool CreateFolderCatalog(const std::string &root, const std::string &name, const std::string &description,
                         const std::string &owner, platform::WalkObserver *observer) {
  return writeCatalogFile(name, description, owner,
                          [&](CatalogWriter &out) { return ScanDirectory(root, out, observer); });
}

bool ScanDirectory(const std::string &root, CatalogWriter &out, platform::WalkObserver *observer) {
  CatalogLines lines(out);
  // A letter without a root has nothing to walk: an empty listing, as an unreadable drive.
  if (root.empty()) {
    lines.endListing();
    return true;
  }
  return platform::walkTree(root, lines, observer) == platform::WalkEnd::kComplete;
}

}  // namespace catalog
