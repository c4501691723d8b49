// Reading a drive into a catalog file.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class TextWriter;
class DateFormatter;
}

namespace catalog {

// Creates (or replaces) the file `name` + ".cd", writes the description and owner lines and the
// listing of the drive's whole tree. The drive letter reaches its directory through
// platform::drives(); a letter with no root gives an empty listing. Throws platform::IoError
// when the file cannot be created or written; the file is closed first and an incomplete
// file stays.
void CreateCatalog(char driveLetter, const std::string &name, const std::string &description,
                   const std::string &owner);

// Writes the listing of the directory `root` (a native path) and everything below it.
// The walk stays on root's file system, holds a bounded number of open directories whatever
// the depth, and never recurses on the call stack.
void ScanDirectory(const std::string &root, platform::TextWriter &out, platform::DateFormatter &dates);

// The five attribute letters of an attribute word: d r a h s, or blank and "-" where clear.
std::string AttrToStr(std::uint32_t attr);

// A name as the catalog stores it: CR, LF, 0x1A and backslash become "?", so that no name
// can break the line structure or the backslash-separated paths.
std::string catalogName(const std::string &name);

}  // namespace catalog
