#include "catalog/caption_rules.h"

#include <unicode/ucol.h>

#include <cstdlib>

namespace catalog {
namespace {

// The blanks and punctuation of the basic character set in their order, all before the digits.
constexpr char16_t kPunctuationOrder[] = u" \u00A0\t!\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

// Czech letters of their own: č after c, ch after h, ř after r, š after s, ž after z, each with
// its capital as a case variant. "cH" stays two letters.
constexpr char16_t kCzechLetters[] = u"&c<č<<<Č &h<ch<<<Ch<<<CH &r<ř<<<Ř &s<š<<<Š &z<ž<<<Ž";

// On ties of accents, the diaeresis comes first: ä before á, ö before ô, ü before ú.
constexpr char16_t kDiaeresisFirst[] = u" &[before 2]'\u0301'<<'\u0308'";

void appendQuoted(std::u16string &rules, char16_t c) {
  if (c == u'\'') {
    rules += u"''";  // the apostrophe itself, written twice
    return;
  }
  rules += u'\'';
  rules += c;
  rules += u'\'';
}

}  // namespace

std::string captionLanguageOf(std::string_view locale) {
  std::string name(locale.substr(0, locale.find_first_of(".@")));
  if (name == "C" || name == "POSIX") return {};
  return name;
}

std::string userCollationLocale() {
  for (const char *variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char *value = std::getenv(variable);
    if (value && *value) return value;
  }
  return {};
}

bool isCzechCaptionLanguage(const std::string &language) {
  return language.empty() || language.rfind("cs", 0) == 0;
}

std::uint8_t captionTieWeight(char16_t c) {
  if (c == u'\'') return 1;
  if (c == u'-') return 2;
  if (c < 0x20 && c != u'\t') return std::uint8_t(3 + c);
  if (c == 0x7F) return 3 + 0x20;
  return 0;
}

// The tie-only characters and the soft hyphen are left out of ICU's levels (the key adds the
// former afterwards), and blanks and punctuation are placed just before the digits in their
// fixed order.
std::u16string captionCommonRules() {
  std::u16string rules = u"&[last tertiary ignorable]";
  for (char16_t c = 1; c <= 0x7F; ++c) {
    if (captionTieWeight(c) == 0) continue;
    rules += u'=';
    appendQuoted(rules, c);
  }
  rules += u'=';
  appendQuoted(rules, kSoftHyphen);
  rules += u" &[before 1]0";
  for (const char16_t c : std::u16string_view(kPunctuationOrder)) {
    rules += u'<';
    appendQuoted(rules, c);
  }
  return rules + kDiaeresisFirst;
}

std::u16string captionLetterRules(const std::string &language) {
  if (isCzechCaptionLanguage(language)) return kCzechLetters;
  UErrorCode status = U_ZERO_ERROR;
  UCollator *base = ucol_open(language.c_str(), &status);
  if (U_FAILURE(status)) return {};
  int32_t length = 0;
  const UChar *rules = ucol_getRules(base, &length);
  std::u16string text(reinterpret_cast<const char16_t *>(rules), size_t(length));
  ucol_close(base);
  return text;
}

std::u16string captionRules(const std::u16string &letterRules) { return letterRules + u' ' + captionCommonRules(); }

UCollator *openCaptionRules(const std::u16string &rules) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  UCollator *collator = ucol_openRules(reinterpret_cast<const UChar *>(rules.data()), int32_t(rules.size()),
                                       UCOL_DEFAULT, UCOL_TERTIARY, &where, &status);
  return U_SUCCESS(status) ? collator : nullptr;
}

}  // namespace catalog
