#include "catalog/caption_collator.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace catalog {
namespace {

// The language part of a POSIX locale name ("cs_CZ.UTF-8@euro" gives "cs_CZ"); empty for a
// locale that names no language (C, POSIX, C.UTF-8).
std::string languageOf(std::string_view locale) {
  std::string name(locale.substr(0, locale.find_first_of(".@")));
  if (name == "C" || name == "POSIX") return {};
  return name;
}

// The first of LC_ALL, LC_COLLATE and LANG that is set, as the C library reads them.
std::string userLocale() {
  for (const char *variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char *value = std::getenv(variable);
    if (value && *value) return value;
  }
  return {};
}

bool isCzech(const std::string &language) { return language.empty() || language.rfind("cs", 0) == 0; }

// Characters that count only between captions otherwise equal: their weights, in their order
// on such a tie. 0 for every other character.
std::uint8_t tieWeight(char16_t c) {
  if (c == u'\'') return 1;
  if (c == u'-') return 2;
  if (c < 0x20 && c != u'\t') return std::uint8_t(3 + c);
  if (c == 0x7F) return 3 + 0x20;
  return 0;
}

constexpr char16_t kSoftHyphen = 0xAD;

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

// The rules common to every language: the tie-only characters and the soft hyphen are left out
// of ICU's levels (the key adds the former afterwards), and blanks and punctuation are placed
// just before the digits in their fixed order.
std::u16string commonRules() {
  std::u16string rules = u"&[last tertiary ignorable]";
  for (char16_t c = 1; c <= 0x7F; ++c) {
    if (tieWeight(c) == 0) continue;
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

// The letter order of the language: Czech rules of their own, for any other language ICU's.
std::u16string letterRules(const std::string &language) {
  if (isCzech(language)) return kCzechLetters;
  UErrorCode status = U_ZERO_ERROR;
  UCollator *base = ucol_open(language.c_str(), &status);
  if (U_FAILURE(status)) return {};
  int32_t length = 0;
  const UChar *rules = ucol_getRules(base, &length);
  std::u16string text(reinterpret_cast<const char16_t *>(rules), size_t(length));
  ucol_close(base);
  return text;
}

UCollator *openRules(const std::u16string &rules) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  UCollator *collator = ucol_openRules(reinterpret_cast<const UChar *>(rules.data()), int32_t(rules.size()),
                                       UCOL_DEFAULT, UCOL_TERTIARY, &where, &status);
  if (U_FAILURE(status)) return nullptr;
  return collator;
}

// The tie part of a key: for each tie-only character, its place counted from the end (so that,
// as on the classic desktop, "a-" comes before "'a") and its weight. Soft hyphens take no place.
void appendTieWeights(std::u16string_view caption, std::string &keys) {
  std::uint32_t place = 0;
  for (const char16_t c : caption) {
    if (c == kSoftHyphen) continue;
    if (const std::uint8_t weight = tieWeight(c)) {
      const std::uint32_t fromEnd = ~place;
      for (int shift = 24; shift >= 0; shift -= 8) keys += char(std::uint8_t(fromEnd >> shift));
      keys += char(weight);
    }
    ++place;
  }
}

}  // namespace

struct CaptionCollator::Impl {
  UCollator *collator = nullptr;
};

CaptionCollator::CaptionCollator(const char *locale) : m_impl(new Impl) {
  const std::string language = languageOf(locale ? std::string_view(locale) : std::string_view(userLocale()));
  const std::u16string common = commonRules();
  // A language whose own rules do not combine with the common ones still gets the common order.
  m_impl->collator = openRules(letterRules(language) + u' ' + common);
  if (!m_impl->collator) m_impl->collator = openRules(common);
  UErrorCode status = U_ZERO_ERROR;
  ucol_setAttribute(m_impl->collator, UCOL_CASE_FIRST, UCOL_LOWER_FIRST, &status);
  ucol_setAttribute(m_impl->collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
}

CaptionCollator::~CaptionCollator() {
  ucol_close(m_impl->collator);
  delete m_impl;
}

// ICU's key, whose terminating NUL occurs nowhere inside it, decides whenever two captions
// differ in anything but the tie-only characters; the tie part after it decides the rest, and a
// caption without such characters comes before the same caption with them.
void CaptionCollator::appendSortKey(std::u16string_view caption, std::string &keys) const {
  const auto *chars = reinterpret_cast<const UChar *>(caption.data());
  const auto length = int32_t(caption.size());
  const size_t start = keys.size();
  size_t room = 4 * size_t(length) + 16;
  for (;;) {
    keys.resize(start + room);
    const int32_t needed = ucol_getSortKey(m_impl->collator, chars, length,
                                           reinterpret_cast<uint8_t *>(keys.data() + start), int32_t(room));
    if (size_t(needed) <= room) {
      keys.resize(start + size_t(needed));
      break;
    }
    room = size_t(needed);
  }
  appendTieWeights(caption, keys);
}

void CaptionCollator::appendSortKeyUtf8(std::string_view caption, std::string &keys) const {
  std::u16string text(caption.size(), u'\0');  // never more UTF-16 units than UTF-8 bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar *>(text.data()), int32_t(text.size()), &length, caption.data(),
                       int32_t(caption.size()), 0xFFFD, nullptr, &status);
  text.resize(U_SUCCESS(status) ? size_t(length) : 0);
  appendSortKey(text, keys);
}

int CaptionCollator::compare(std::u16string_view a, std::u16string_view b) const {
  std::string keyA, keyB;
  appendSortKey(a, keyA);
  appendSortKey(b, keyB);
  return keyA.compare(keyB) < 0 ? -1 : (keyA == keyB ? 0 : 1);
}

const CaptionCollator &captionCollator() {
  static const CaptionCollator collator;
  return collator;
}

}  // namespace catalog
