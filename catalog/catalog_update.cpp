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

}  // namespace


bool hasPreviousVersion(std::string_view name) { return CatalogFiles(name).hasBackup(); }

std::optional<CatalogDiff> updateCatalog(const std::string &name, std::string_view description, std::string_view owner,
                                         const std::function<bool(CatalogWriter &)> &writeListing,
                                         const ConfirmEmptyScan &confirmEmptyScan) {
  const std::string catalogFile = catalogFileFor(name);
  const CatalogFiles files(name);
  const std::string pending = files.pendingOf("");
  std::optional<CatalogDiff> diff;
  // A pending backup that a crash left behind is no one's.
  platform::removeFile(pending);
  // The old version is read while the drive is being read, so that the comparison adds little
  // to the scan.
  std::future<CatalogVersion> oldVersion =
      std::async(std::launch::async, [catalogFile] { return CatalogVersion(catalogFile); });
  const auto compareAndKeepOld = [&](const std::string &temporaryPath) {
    CatalogVersion before = oldVersion.get();
    CatalogVersion after(temporaryPath);
    diff = diffCatalogVersions(before, after, platform::DateParser(platform::LocaleFormats::fromLocale()));
    if (entriesOf(diff->after) == 0 && entriesOf(diff->before) != 0 && !confirmEmptyScan()) return false;
    platform::keepSecondName(catalogFile, pending);
    return true;
  };
  bool replaced = false;
  try {
    replaced = writeCatalogFile(name, description, owner, writeListing, compareAndKeepOld);
  } catch (...) {
    platform::removeFile(pending);
    throw;
  }
  if (!replaced) {
    platform::removeFile(pending);
    return std::nullopt;
  }
  platform::renameReplacing(pending, files.backup());
  return diff;
}

void restorePreviousVersion(std::string_view name) { CatalogFiles(name).restoreBackup(); }

bool renameCatalog(std::string_view from, std::string_view to) {
  checkCatalogName(to);
  return CatalogFiles(from).renameTo(to);
}

}  // namespace catalog
