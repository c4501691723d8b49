// Reading a drive into a catalog file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tree_walk.h"

namespace platform {
class TextWriter;
class DateFormatter;
}

namespace catalog {

// Creates (or replaces) the file `name` + ".cd", writes the description and owner lines and the
// listing of the drive's whole tree. The drive table gives the letter's directory; a letter
// with no root gives an empty listing. Throws platform::IoError when the file cannot be created
// or written, or the walk runs out of descriptors or memory; the file is closed first and an
// incomplete file stays. With an observer, a caller can follow the scan and cancel it: the
// result is false when it was cancelled, and the file then ends where the scan stopped.
bool CreateCatalog(char driveLetter, const std::string &name, const std::string &description,
                   const std::string &owner, platform::WalkObserver *observer = nullptr);

// Writes the listing of the directory `root` (a native path) and everything below it, as
// platform::walkTree walks it. False when the observer cancelled the scan.
bool ScanDirectory(const std::string &root, platform::TextWriter &out, platform::DateFormatter &dates,
                   platform::WalkObserver *observer = nullptr);

// The five attribute letters of an attribute word: d r a h s, or blank and "-" where clear.
std::string AttrToStr(std::uint32_t attr);

// A name as the catalog stores it: CR, LF, 0x1A and backslash become "?", so that no name
// can break the line structure or the backslash-separated paths.
std::string catalogName(const std::string &name);

}  // namespace catalog
