// The tailoring of the caption order as ICU collation rules, shared by the caption collator and
// the build step that compiles the common tailorings ahead of time.
#pragma once

#include <unicode/ucol.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace catalog {

constexpr char16_t kSoftHyphen = 0xAD;

// The language part of a POSIX locale name ("cs_CZ.UTF-8@euro" gives "cs_CZ"); empty for a
// locale that names no language (C, POSIX, C.UTF-8).
std::string captionLanguageOf(std::string_view locale);
// The first of LC_ALL, LC_COLLATE and LANG that is set, as the C library reads them.
std::string userCollationLocale();
// A locale that names no language gets the Czech rules: the interface is Czech.
bool isCzechCaptionLanguage(const std::string &language);

// Characters that count only between captions otherwise equal: their weights, in their order
// on such a tie. 0 for every other character.
std::uint8_t captionTieWeight(char16_t c);

// The rules common to every language (blanks and punctuation before digits, tie-only
// characters left out of ICU's levels).
std::u16string captionCommonRules();
// The letter order of the language: Czech rules of our own, for any other language ICU's
// (empty where ICU's order for it is the root order).
std::u16string captionLetterRules(const std::string &language);
// The whole tailoring: the letter rules, then the common ones.
std::u16string captionRules(const std::u16string &letterRules);
// A collator of the rules, as the caption order is compiled; nullptr where ICU refuses them.
UCollator *openCaptionRules(const std::u16string &rules);

}  // namespace catalog
