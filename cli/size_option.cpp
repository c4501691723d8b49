/*
 * Reads a size option through catalog::sizeFromText; an option not given counts as success and
 * leaves the caller's `size` untouched, so a preset default survives.
 */
#include "cli/size_option.h"

#include "catalog/size_line.h"

namespace cli {

bool readSizeOption(const ParsedOptions &options, const char *name, std::optional<std::uint64_t> &size,
                    std::string &error) {
  const std::optional<std::string> text = options.last(name);
  if (!text) return true;
  size = catalog::sizeFromText(*text);
  if (!size) error = "neplatná velikost „" + *text + "“ (bajty, nebo s k, M, G)";
  return size.has_value();
}

}  // namespace cli
