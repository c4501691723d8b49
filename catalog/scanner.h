// Reading a drive into a catalog file.
#pragma once

#include <string>

#include "catalog/archive_scan.h"
#include "catalog/catalog_writer.h"
#include "platform/tree_walk.h"

namespace catalog {

class TreeSink;

// Writes the catalog file `name` + ".cd" through writeCatalogFile: the description and owner
// lines, then the listing of the drive's whole tree. The drive table gives the letter's
// directory; a letter with no root gives an empty listing. A failure or a cancel leaves the old
// catalog (or none) exactly as it was. Throws platform::IoError when the file cannot be created
// or written ("File access denied" for an existing catalog that is read-only or no plain file,
// checked before the scan starts), or the walk runs out of descriptors or memory. The name is
// used as given; the dialog checks typed names first (checkCatalogName). With an observer, a
// caller can follow the scan and cancel it: the result is false when it was cancelled.
// The archives of the tree are listed into the catalog's side file of archive contents as
// `archives` asks (summary, when given, tells what came of it); the side file takes its place
// in one step with the catalog, and the new version has no other side file.
bool CreateCatalog(char driveLetter, const std::string &name, const std::string &description, const std::string &owner,
                   platform::WalkObserver *observer = nullptr, const ArchiveScanOptions &archives = {},
                   ArchiveScanSummary *summary = nullptr);

// Writes the catalog file `name` + ".cd" of the directory `root` (a native path) exactly as
// CreateCatalog writes a drive's: the same lines, the walk on root's file system only, the same
// replacement and errors. A root that cannot be read gives an empty listing. `alsoTo`, given,
// receives the walk too, and `moreSides`, given, makes the side files of the new version besides
// the archives' once the walk and the listing are whole (as for writeCatalogFile).
bool CreateFolderCatalog(const std::string &root, const std::string &name, const std::string &description,
                         const std::string &owner, platform::WalkObserver *observer = nullptr,
                         const ArchiveScanOptions &archives = {}, ArchiveScanSummary *summary = nullptr,
                         platform::TreeReceiver *alsoTo = nullptr, const MakeSideFiles &moreSides = {});

// Walks `root` into `out` as ScanDirectory does, the archives it meets listed into `archives`
// (and the walk handed to `alsoTo` too); the listing is finished once the walk is whole, and
// `summary`, given, tells what came of it. False when the observer cancelled the walk or the
// listing.
bool ScanWithArchives(const std::string &root, TreeSink &out, platform::WalkObserver *observer,
                      ArchiveContentsFile &archives, ArchiveScanSummary *summary = nullptr,
                      platform::TreeReceiver *alsoTo = nullptr);

// Hands the listing of the directory `root` (a native path) and everything below it to `out`
// in the catalog's form (see EntryFeed), as platform::walkTree walks it; `alsoTo`, given,
// receives the same walk. False when the observer cancelled the scan.
bool ScanDirectory(const std::string &root, TreeSink &out, platform::WalkObserver *observer = nullptr,
                   platform::TreeReceiver *alsoTo = nullptr);

}  // namespace catalog
