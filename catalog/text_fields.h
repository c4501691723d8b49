// Fields of the machine-readable outputs (command line, saved reports, exports): JSON strings,
// RFC 4180 CSV fields, TSV fields.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

// How every object of a JSON output begins: the version of its keys, 1 for the keys the manual
// page of diskarta-cli lists. A key is only ever added under the same version; one renamed or
// removed, or a value of another type, makes it 2.
inline constexpr const char *kJsonObjectStart = "{\"v\":1,";

// A JSON string literal, quotes included, of UTF-8 text (control characters escaped).
std::string jsonString(std::string_view utf8);
// The same appended to `out`.
void appendJsonString(std::string &out, std::string_view utf8);
// The same of bytes that may not be UTF-8, checked in the same pass: false, and `out` as it was,
// when they are not well-formed UTF-8.
bool appendJsonStringIfUtf8(std::string &out, std::string_view bytes);

// A name's bytes as JSON keys, as ripgrep's JSON printer gives them: `"KEY":TEXT`, the text as
// shown (`shown`, UTF-8); when the bytes are not UTF-8, `,"KEY_bytes":"BASE64"` follows with the
// bytes themselves, so that a program can open the file by its stored name.
void appendJsonBytes(std::string &out, std::string_view key, std::string_view bytes, std::string_view shown);

// Bytes in base64 (RFC 4648, with padding).
std::string base64(std::string_view bytes);

// A CSV field: quoted when it holds a comma, a quote, CR or LF (quotes doubled).
std::string csvField(std::string_view text);

// A TSV field: TAB, CR, LF and backslash escaped as \t, \r, \n and \\, so that one record stays
// one line.
std::string tsvField(std::string_view text);

}  // namespace catalog
