// Which encoding a name's bytes are in, and the two encodings a name can be read in.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace catalog {

// Names are bytes. A name that is well-formed UTF-8 is read as UTF-8; any other name as
// Windows-1250, the code page of catalogs written on Windows. This is the one place that
// decides it, for the search, the windows and the command line alike.
enum class NameEncoding { kAscii, kUtf8, kWindows1250 };

NameEncoding encodingOf(std::string_view bytes);

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The length (1 to 4) of the well-formed UTF-8 character that `bytes` begins with; 0 when they
// begin with none (a malformed or cut sequence, or nothing). Inline for the common one and two
// bytes (Czech letters among them), as it is asked of every byte of a name.
// Whether eight bytes, the first at a character's start, are whole well-formed characters of
// one or two bytes (Czech text mostly is): its bit tricks read the bytes in little-endian order.
inline bool wholeShortUtf8Characters(std::uint64_t word) {
  if constexpr (std::endian::native != std::endian::little) return false;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  const std::uint64_t high = word & kHigh, bit6 = (word << 1) & kHigh, bit5 = (word << 2) & kHigh;
  const std::uint64_t lead = high & bit6, continuation = high & ~bit6;
  if ((lead & bit5) != 0 || (lead >> 56) != 0) return false;  // a longer lead, or a character cut
  const std::uint64_t overlong = (word & 0xFEFEFEFEFEFEFEFEULL) ^ 0xC0C0C0C0C0C0C0C0ULL;  // 0 for C0, C1
  if (((overlong - 0x0101010101010101ULL) & ~overlong & kHigh) != 0) return false;
  return continuation == lead << 8;  // each lead followed by one continuation, no other
}
std::size_t utf8LongCharLength(std::string_view bytes);
inline std::size_t utf8CharLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead < 0xE0)
    return bytes.size() >= 2 && (static_cast<unsigned char>(bytes[1]) & 0xC0) == 0x80 ? 2 : 0;
  return utf8LongCharLength(bytes);
}

// Whether a byte continues a UTF-8 sequence, so that a text may not be cut before it.
inline bool isUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The 256 characters of Windows-1250 (UTF-16 code units); a byte the code page leaves undefined
// is U+FFFD.
const std::array<char16_t, 256> &windows1250Characters();

// UTF-8 text (as typed) in Windows-1250; nullopt when it holds a character that code page lacks
// or is not well-formed UTF-8.
std::optional<std::string> windows1250FromUtf8(std::string_view utf8);

// A name as text: UTF-8 as it is, any other name decoded from Windows-1250 to UTF-8.
std::string displayUtf8(std::string_view bytes);

// The same for a catalog path or a joined path: every name between separators is decoded on its
// own, since one path may hold names written in both encodings.
std::string displayPathUtf8(std::string_view path, char separator = '\\');

// A catalog path ("" or "A\B\") as the folders from the root joined by "/", each name read as
// displayUtf8 reads it: "" at the root, "A/B" below.
std::string displayJoinedPath(std::string_view catalogPath);

// The same path as its stored bytes, the folders joined by "/": "" at the root, "A/B" below.
std::string joinedPathBytes(std::string_view catalogPath);

}  // namespace catalog
