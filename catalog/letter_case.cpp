#include "catalog/letter_case.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "catalog/name_encoding.h"

namespace catalog {

namespace {

bool isAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

void lowerAscii(std::string_view text, std::string &out) {
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out[i] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
  }
}

}  // namespace

std::string_view CaseFolder::fold(std::string_view nameBytes) {
  if (m_case == LetterCase::kExact && IsValidUtf8(nameBytes)) return nameBytes;
  if (isAscii(nameBytes)) {
    // Most names: ASCII folds by a to z under every rule.
    lowerAscii(nameBytes, m_folded);
    return m_folded;
  }
  if (IsValidUtf8(nameBytes)) return foldUtf8(nameBytes);
  m_decoded = displayUtf8(nameBytes);
  return foldUtf8(m_decoded);
}

std::string CaseFolder::foldTyped(std::string_view utf8) { return std::string(fold(utf8)); }

std::string_view CaseFolder::foldUtf8(std::string_view utf8) {
  if (m_case == LetterCase::kExact) return utf8;
  if (m_case == LetterCase::kAscii) {
    lowerAscii(utf8, m_folded);
    return m_folded;
  }
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  m_wide.resize(utf8.size());  // UTF-16 never has more units than UTF-8 has bytes
  u_strFromUTF8(reinterpret_cast<UChar *>(m_wide.data()), int32_t(m_wide.size()), &length, utf8.data(),
                int32_t(utf8.size()), &status);
  m_wide.resize(std::size_t(length));
  // Full folding grows a text by three units a character at the most (ΐ gives three).
  m_wideFolded.resize(m_wide.size() * 3);
  length = u_strFoldCase(reinterpret_cast<UChar *>(m_wideFolded.data()), int32_t(m_wideFolded.size()),
                         reinterpret_cast<const UChar *>(m_wide.data()), int32_t(m_wide.size()), U_FOLD_CASE_DEFAULT,
                         &status);
  m_folded.resize(m_wideFolded.size() * 3);
  u_strToUTF8(m_folded.data(), int32_t(m_folded.size()), &length, reinterpret_cast<const UChar *>(m_wideFolded.data()),
              length, &status);
  if (U_FAILURE(status)) return utf8;  // cannot happen with these sizes; compare unfolded then
  m_folded.resize(std::size_t(length));
  return m_folded;
}

}  // namespace catalog
