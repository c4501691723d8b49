// A catalog from an ncdu JSON export (ncdu -o FILE, plain or gzip-compressed; format 1.0 to
// 1.2 and later minor versions): read as it streams, without recursion, and written through
// the catalog writer by the scanner's rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalog/json_reader.h"

namespace catalog {

// What ncdu records and the catalog takes: each entry's name; its apparent size (asize), low
// 32 bits; its mtime as the scanner's date text (none recorded: 1.1.1980 00:00, the earliest
// date a catalog holds, so that an unknown date stands out and an import is the same every
// time); "d" for a directory; with the mode of an extended export (ncdu -e), "r" where the
// owner may not write and "s" for devices, fifos and sockets; "a" for every file and "h" for
// every name that begins with a dot, as the scanner gives them. A name's bytes that a catalog
// cannot hold (NUL, "/", backslash, line ends) become "?", as in a scan; "." and ".." are refused. Hard links are listed under
// each of their names with their size, as the scanner lists them.

// The description an import gets unless another is given: "ncdu: " and the scanned path.
std::string ncduDescription(const std::string &rootName);

// The root's name (the path ncdu scanned) of an export, read from its beginning. Throws
// JsonError when the file is no ncdu export, platform::IoError when it cannot be read.
std::string ncduRootName(const std::string &path);

struct NcduImport {
  std::string rootName;
  std::uint64_t entries = 0;
};

// Writes the catalog `catalogName` (see writeCatalogFile) from the export `path`. A file that
// is no ncdu export of major version 1 (malformed, cut off, another version) throws JsonError
// with the byte where it broke, and nothing is written: an old catalog of that name stays as
// it was. No description given: ncduDescription of the root. A catalog of that name is replaced
// (and kept as its backup) only with `replaceExisting`; otherwise it is refused with
// kCatalogExists, also when another writer makes it meanwhile.
NcduImport importNcdu(const std::string &path, const std::string &catalogName,
                      const std::optional<std::string> &description, const std::string &owner,
                      bool replaceExisting = false);

// The code of the error that refuses an import onto an existing catalog.
inline constexpr int kCatalogExists = 17;  // EEXIST, kept by platform::IoError under its own number

}  // namespace catalog
