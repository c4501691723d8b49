// The star pattern test of the name search.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

// Upper-cases the letters a to z only; every other byte is kept.
std::string UpperStr(std::string_view s);
// The same into a buffer the caller keeps, which allocates only while it grows; the result
// is the buffer's first s.size() bytes.
std::string_view UpperStr(std::string_view s, std::string &buffer);

// The star pattern test; both arguments are already upper-cased.
bool MatchName(std::string_view pattern, std::string_view name);

}  // namespace catalog
