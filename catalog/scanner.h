// Reading a drive into a catalog file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tree_walk.h"

namespace platform {
class TextWriter;
class DateFormatter;
}  // namespace platform

namespace catalog {

// Writes the catalog file `name` + ".cd": the description and owner lines (a CR, LF or 0x1A in
// them written as "?"), then the listing of the drive's whole tree. The drive table gives the
// letter's directory; a letter with no root gives an empty listing. The catalog is written into
// a temporary file beside the old one and replaces it only when whole and on the disk, so that
// a failure or a cancel leaves the old catalog (or none) exactly as it was, and no temporary
// file. A symbolic link stays: the file it points to is replaced. Throws platform::IoError when
// the file cannot be created or written ("File access denied" for an existing catalog that is
// read-only or no plain file, checked before the scan starts), or the walk runs out of
// descriptors or memory. The name is used as given; the dialog checks typed names first
// (checkCatalogName). With an observer, a caller can follow the scan and cancel it: the result
// is false when it was cancelled.
bool CreateCatalog(char driveLetter, const std::string &name, const std::string &description, const std::string &owner,
                   platform::WalkObserver *observer = nullptr);

// Writes the listing of the directory `root` (a native path) and everything below it, as
// platform::walkTree walks it. False when the observer cancelled the scan.
bool ScanDirectory(const std::string &root, platform::TextWriter &out, platform::DateFormatter &dates,
                   platform::WalkObserver *observer = nullptr);

// The five attribute letters of an attribute word: d r a h s, or blank and "-" where clear.
std::string AttrToStr(std::uint32_t attr);

// A name as the catalog stores it: CR, LF, 0x1A and backslash become "?", so that no name
// can break the line structure or the backslash-separated paths.
std::string storedEntryName(const std::string &name);

}  // namespace catalog
