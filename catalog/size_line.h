// A catalog's size line read back as a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace catalog {

// The size a size line stands for: the low 32 bits of the size in bytes, written as a signed
// number, read back unsigned ("-2147483648" is 2 GiB). Sizes of 4 GiB and more are not told
// apart from smaller ones. nullopt for a line that is no such number ("<DIR>", damaged text).
std::optional<std::uint32_t> sizeFromLine(std::string_view line);

// A size typed by the user: bytes, or a number (a decimal point or comma allowed) with k, M or G
// (powers of 1024, either case; "B" or "iB" after it allowed), blanks around the parts allowed:
// "700k", "1,5 M", "2GiB". nullopt for anything else.
std::optional<std::uint64_t> sizeFromText(std::string_view text);

// A typed text without the blanks around it, as the fields of sizes and dates take it.
std::string_view withoutSurroundingBlanks(std::string_view text);

}  // namespace catalog
