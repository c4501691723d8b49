#include "catalog/caption_collator.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/caption_collator_images.h"
#include "catalog/caption_rules.h"

namespace catalog {
namespace {

// The tie part of a key: for each tie-only character, its place counted from the end (so that,
// as on the classic desktop, "a-" comes before "'a") and its weight. Soft hyphens take no place.
void appendTieWeights(std::u16string_view caption, std::string &keys) {
  std::uint32_t place = 0;
  for (const char16_t c : caption) {
    if (c == kSoftHyphen) continue;
    if (const std::uint8_t weight = captionTieWeight(c)) {
      const std::uint32_t fromEnd = ~place;
      for (int shift = 24; shift >= 0; shift -= 8) keys += char(std::uint8_t(fromEnd >> shift));
      keys += char(weight);
    }
    ++place;
  }
}

// The image compiled at build time for these letter rules; nullptr where there is none or this
// ICU refuses it (another version than the one that built it).
UCollator *openPrebuilt(const std::u16string &letterRules, const UCollator *root) {
  const CaptionCollatorImage image = prebuiltCaptionCollator(letterRules);
  if (!image.data || !root) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  UCollator *collator = ucol_openBinary(image.data, image.size, root, &status);
  if (U_FAILURE(status)) return nullptr;
  return collator;
}

UCollator *openRoot() {
  UErrorCode status = U_ZERO_ERROR;
  UCollator *root = ucol_open("", &status);
  return U_SUCCESS(status) ? root : nullptr;
}

}  // namespace

struct CaptionCollator::Impl {
  UCollator *root = nullptr;  // the base of a prebuilt image, which must outlive it
  UCollator *collator = nullptr;
};

CaptionCollator::CaptionCollator(const char *locale) : m_impl(new Impl) {
  const std::string language =
      captionLanguageOf(locale ? std::string_view(locale) : std::string_view(userCollationLocale()));
  const std::u16string letters = captionLetterRules(language);
  m_impl->root = openRoot();
  m_impl->collator = openPrebuilt(letters, m_impl->root);
  if (!m_impl->collator) m_impl->collator = openCaptionRules(captionRules(letters));
  // A language whose own rules do not combine with the common ones still gets the common order.
  if (!m_impl->collator) m_impl->collator = openCaptionRules(captionCommonRules());
  UErrorCode status = U_ZERO_ERROR;
  ucol_setAttribute(m_impl->collator, UCOL_CASE_FIRST, UCOL_LOWER_FIRST, &status);
  ucol_setAttribute(m_impl->collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
}

CaptionCollator::~CaptionCollator() {
  ucol_close(m_impl->collator);
  if (m_impl->root) ucol_close(m_impl->root);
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
