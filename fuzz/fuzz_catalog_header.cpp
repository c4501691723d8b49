// The shelf's reading of a catalog header on any file: the description and the owner are the first
// two lines by the catalog rules, cut to the bytes the shelf keeps of a line, empty where the data
// has ended, and reading never fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/shelf.h"
#include "fuzz/fuzz_support.h"

namespace {

// The next line of `text` from `pos` by the catalog rules, with `pos` moved past its line end.
std::string_view nextLine(std::string_view text, std::size_t &pos) {
  const std::size_t start = std::min(pos, text.size());
  const std::size_t cr = std::min(text.find('\r', start), text.size());
  pos = cr + 1;
  if (pos < text.size() && text[pos] == '\n') ++pos;
  return text.substr(start, cr - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static fuzz::InputFile file;
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  file.assign(bytes);

  const std::string_view text = bytes.substr(0, bytes.find('\x1a'));
  std::size_t pos = 0;
  const std::string_view description = nextLine(text, pos).substr(0, catalog::kHeaderLineKept);
  const std::string_view owner = nextLine(text, pos).substr(0, catalog::kHeaderLineKept);

  const auto [readDescription, readOwner] = catalog::ReadCatalogHeader(file.path());
  fuzz::check(readDescription == description, "the description is the first line");
  fuzz::check(readOwner == owner, "the owner is the second line");
  return 0;
}
