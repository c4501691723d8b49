#include "catalog/text_fields.h"

#include "catalog/text_fields.h"

namespace catalog {

std::string jsonString(std::string_view utf8) { return catalog::jsonString(utf8); }

std::string csvField(std::string_view text) { return catalog::csvField(text); }

std::string tsvField(std::string_view text) {
  std::string field;
  field.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\t':
        field += "\\t";
        break;
      case '\r':
        field += "\\r";
        break;
      case '\n':
        field += "\\n";
        break;
      case '\\':
        field += "\\\\";
        break;
      default:
        field += c;
    }
  }
  return field;
}

}  // namespace catalog
