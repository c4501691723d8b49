// Fields of the machine-readable outputs of reports: JSON strings and RFC 4180 CSV fields.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

// A JSON string literal, quotes included, of UTF-8 text (control characters escaped).
std::string jsonString(std::string_view utf8);

// A CSV field: quoted when it holds a comma, a quote, CR or LF (quotes doubled).
std::string csvField(std::string_view text);

}  // namespace catalog
