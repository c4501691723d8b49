#include "catalog/catalog_name.h"

#include <algorithm>
#include <climits>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/name_encoding.h"
#include "catalog/shelf.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace catalog {

namespace {

// A slash would lead out of the working directory; NUL would cut the name short where the
// system reads it, so that another file is written; the other control characters cannot be
// seen or typed back on the shelf.
bool isForbiddenByte(unsigned char byte) { return byte == '/' || byte < 0x20 || byte == 0x7F; }

// A name too long for the file system would fail only when the finished catalog is put in
// place, after the whole scan, or when its backup is kept.
bool fitsTheFileSystem(std::string_view baseName) { return baseName.size() <= maxCatalogName(); }

[[noreturn]] void throwTooLong() {
  throw platform::IoError::withMessage(
      platform::kPathNotFound, "Název katalogu je příliš dlouhý (nejvýš " + std::to_string(maxCatalogName()) + " bajtů)");
}

// The first `size` bytes, less the start of a UTF-8 letter the cut would split.
std::string cutWhole(std::string_view text, std::size_t size) {
  if (text.size() <= size) return std::string(text);
  while (size > 0 && isUtf8Continuation(text[size])) --size;
  return std::string(text.substr(0, size));
}

}  // namespace

std::size_t maxCatalogName() {
  static const std::size_t kMax = NAME_MAX - CatalogFiles("").longestEnding();
  return kMax;
}

bool isValidCatalogName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (!fitsTheFileSystem(name)) return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return isForbiddenByte(static_cast<unsigned char>(c)); });
}

void checkCatalogName(std::string_view name) {
  if (isValidCatalogName(name)) return;
  if (!name.empty() && !fitsTheFileSystem(name) && isValidCatalogName(name.substr(0, maxCatalogName()))) throwTooLong();
  throw platform::IoError(platform::kPathNotFound);
}

std::string freeCatalogName(std::string_view wanted) {
  std::string base = cutWhole(wanted, maxCatalogName());
  for (char &c : base)
    if (isForbiddenByte(static_cast<unsigned char>(c))) c = '_';
  if (base.empty() || base == "." || base == "..") base = "disk";
  std::string name = base;
  for (int n = 2; platform::nameIsTaken(catalogFileName(name)); ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    name = cutWhole(base, maxCatalogName() - suffix.size()) + suffix;
  }
  return name;
}

std::string catalogFileFor(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view baseName = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (name.find('\0') != std::string_view::npos) throw platform::IoError(platform::kPathNotFound);
  if (!fitsTheFileSystem(baseName)) throwTooLong();
  return catalogFileName(name);
}

}  // namespace catalog
