// What makes two files copies of one another, and the one list of those keys that the command
// line, its help, completion and manual, and the duplicates window all read.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace catalog {

// Names compare as the search compares them: the letters a to z case folded, a name in
// Windows-1250 read as the same text in UTF-8. kContent compares the SHA-256 of the side file
// and the full size it records; a file without a checksum has no content key.
enum class DuplicateKey { kNameSize, kNameSizeDate, kSizeDate, kName, kContent };

struct DuplicateKeyChoice {
  DuplicateKey key;
  std::string_view name;     // on the command line (--key=NAME)
  std::string_view caption;  // in the window's key field, Czech
  std::string_view help;     // the line of --help, Czech
  std::string_view manual;   // the manual's words, English roff
};

// In the order the window and --help list them; the first is the default.
std::span<const DuplicateKeyChoice> duplicateKeyChoices();

std::optional<DuplicateKey> duplicateKeyNamed(std::string_view name);

}  // namespace catalog
