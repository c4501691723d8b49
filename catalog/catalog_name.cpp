#include "catalog/catalog_name.h"

#include <algorithm>

#include "platform/io_error.h"

namespace catalog {

namespace {

// A slash would lead out of the working directory; NUL would cut the name short where the
// system reads it, so that another file is written; the other control characters cannot be
// seen or typed back on the shelf.
bool isForbiddenByte(unsigned char byte) { return byte == '/' || byte < 0x20 || byte == 0x7F; }

}  // namespace

bool isValidCatalogName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.size() + std::string_view(".cd").size() > kMaxCatalogFileName) return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return isForbiddenByte(static_cast<unsigned char>(c)); });
}

void checkCatalogName(std::string_view name) {
  if (!isValidCatalogName(name)) throw platform::IoError(platform::kPathNotFound);
}

}  // namespace catalog
