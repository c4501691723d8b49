// The catalog files of a directory and their header lines.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace catalog {

// The file a catalog is kept in: its name with ".cd" appended, in the working directory.
std::string catalogFileName(std::string_view name);

// The catalog name of a catalog file: the file name less its ".cd" ending.
std::string catalogNameOf(std::string_view fileName);

// Removes the catalog `name` from the working directory with its whole family (CatalogFiles).
// False when the catalog could not be removed; throws platform::IoError when another writer
// holds it (CatalogFiles::lock).
bool DeleteCatalog(std::string_view name);

// Calls `found` with the name of every catalog file (isCatalogFileName, not a directory) in `dir`,
// hidden, system and read-only files included, in the order the directory gives them.
// A directory that cannot be read finds nothing.
void forEachCatalogFile(const std::string &dir, const std::function<void(const std::string &fileName)> &found);

// The bytes kept of a header line: more than any view shows of one text (a thousand characters
// of up to four bytes each, and one more to show that it goes on). A header line is only shown.
inline constexpr std::size_t kHeaderLineKept = 4 * 1001;

// The first two lines (description, owner) of a catalog file, read by the catalog rules, each
// cut to kHeaderLineKept bytes; past the end of the file a line is empty. Throws
// platform::IoError when the file cannot be read.
std::pair<std::string, std::string> ReadCatalogHeader(const std::string &fileName);

}  // namespace catalog
