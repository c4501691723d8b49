// The one writer of catalog files: the header, the entries and the ends of listings, each text
// made safe for the line structure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/tree_sink.h"
#include "platform/dir_enum.h"

namespace platform {
class FileLock;
class TextWriter;
}  // namespace platform

namespace catalog {

// Writes catalog lines in file order: the header, then the root listing, in which entry()
// writes one entry's four lines as given and endListing() closes the innermost listing; a
// directory's entry is followed at once by its own listing. A tree read from a catalog file is
// written back byte for byte; a scan's entries come through an EntryFeed.
class CatalogWriter : public TreeSink {
 public:
  explicit CatalogWriter(platform::TextWriter &out) : m_out(out) {}

  // The description and the owner, one line each, made safe (storedHeaderText).
  void begin(const TreeHeader &header) override;
  void entry(const TreeEntry &entry) override;
  void endListing() override;

 private:
  platform::TextWriter &m_out;
};

// A name as the catalog stores it: CR, LF, 0x1A, backslash, slash and NUL become "?", so that no
// name can break the line structure, the backslash-separated paths or the paths shown with "/".
std::string storedEntryName(std::string_view name);
// Whether a name is stored as it is (holds none of those bytes).
bool nameIsStoredAsIs(std::string_view name);

// A description or an owner as the catalog stores it: CR, LF and 0x1A become "?", since each is
// one line and a 0x1A would end the whole catalog's data.
std::string storedHeaderText(std::string_view text);

// The five attribute letters of an attribute word: d r a h s, or blank and "-" where clear.
std::string AttrToStr(std::uint32_t attr);

// Writes the root listing of a catalog into the sink it is given; false to cancel.
using WriteListing = std::function<bool(TreeSink &)>;

// Writes the catalog file of `name` (see catalogFileFor) with the two header lines, then lets
// `writeListing` write the root listing, under the lock of the catalog's family of files. The
// catalog is written into a temporary file beside the old one and replaces it only when whole
// and on the disk, so that a failure, an exception of `writeListing` or a cancel (`writeListing`
// returns false) leaves the old catalog (or none) exactly as it was, and no temporary file. A
// catalog that is replaced becomes the backup, with its side files (CatalogFiles::replaceVersion). A symbolic link stays: the file it points to is
// replaced. An existing catalog that the user may not write, or that is read-only, or no plain
// file, is refused with "File access denied" before anything is written. Throws
// platform::IoError. Returns false when cancelled.
//
// `beforeCommit`, when given, is called with the path of the complete temporary file just before
// it replaces the catalog; it may read it, and returning false (or throwing) cancels as above.
using BeforeCommit = std::function<bool(const std::string &temporaryPath)>;
//
// `makeSides`, when given, is called after beforeCommit agreed: the side files it returns,
// complete in their replacements (which the caller owns), take their places in one step with the
// catalog, so that a kill leaves the old version or the new one whole; a side file it does not
// return is gone from the new version. Throwing cancels as above.
using MakeSideFiles = std::function<std::vector<NewSideFile>()>;
bool writeCatalogFile(const std::string &name, std::string_view description, std::string_view owner,
                      const WriteListing &writeListing, const BeforeCommit &beforeCommit = {},
                      const MakeSideFiles &makeSides = {});

// The same for a caller that holds the lock of `files` already.
bool writeCatalogVersion(const CatalogFiles &files, platform::FileLock &lock, std::string_view description,
                         std::string_view owner, const WriteListing &writeListing,
                         const BeforeCommit &beforeCommit = {}, const MakeSideFiles &makeSides = {});

}  // namespace catalog
