// Fields of the machine-readable outputs (command line, saved reports, exports): JSON strings,
// RFC 4180 CSV fields, TSV fields.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

// A JSON string literal, quotes included, of UTF-8 text (control characters escaped).
std::string jsonString(std::string_view utf8);
// The same appended to `out`.
void appendJsonString(std::string &out, std::string_view utf8);

// A CSV field: quoted when it holds a comma, a quote, CR or LF (quotes doubled).
std::string csvField(std::string_view text);

// A TSV field: TAB, CR, LF and backslash escaped as \t, \r, \n and \\, so that one record stays
// one line.
std::string tsvField(std::string_view text);

}  // namespace catalog
