#include "ui/controls/collation.h"

#include <unicode/ucol.h>

#include <cstdlib>
#include <string>

namespace ui {
namespace {

// The locale that orders text for the user: the first of LC_ALL, LC_COLLATE and LANG that is
// set, as a POSIX name such as "cs_CZ.UTF-8@euro", reduced to ICU's "cs_CZ". "C" and "POSIX"
// give ICU's root order.
std::string userCollationLocale() {
  for (const char *variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char *value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string name(value);
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return "";
    return name;
  }
  return "";
}

bool isWordSeparator(QChar c) { return c == u'-' || c == u'\''; }

bool hasWordSeparator(const QString &caption) {
  for (const QChar c : caption)
    if (isWordSeparator(c)) return true;
  return false;
}

QString withoutWordSeparators(const QString &caption) {
  QString stripped;
  stripped.reserve(caption.size());
  for (const QChar c : caption)
    if (!isWordSeparator(c)) stripped.append(c);
  return stripped;
}

}  // namespace

struct CaptionCollator::Impl {
  UCollator *collator = nullptr;

  // Appends ICU's sort key of text, its terminating NUL included, to key.
  void appendKey(const QString &text, QByteArray &key) const {
    const auto *chars = reinterpret_cast<const UChar *>(text.utf16());
    const auto length = int32_t(text.size());
    const qsizetype start = key.size();
    key.resize(start + 4 * length + 16);
    int32_t needed = ucol_getSortKey(collator, chars, length,
                                     reinterpret_cast<uint8_t *>(key.data() + start),
                                     int32_t(key.size() - start));
    if (needed > key.size() - start) {
      key.resize(start + needed);
      needed = ucol_getSortKey(collator, chars, length,
                               reinterpret_cast<uint8_t *>(key.data() + start), needed);
    }
    key.resize(start + needed);
  }
};

CaptionCollator::CaptionCollator(const char *locale) : m_impl(new Impl) {
  const std::string name = locale ? std::string(locale) : userCollationLocale();
  UErrorCode status = U_ZERO_ERROR;
  m_impl->collator = ucol_open(name.c_str(), &status);
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    m_impl->collator = ucol_open("", &status);
  }
  // Case counts only after the letters (tertiary level), and then lower case comes first.
  // Blanks and punctuation keep their weights, which place them before digits and letters.
  status = U_ZERO_ERROR;
  ucol_setStrength(m_impl->collator, UCOL_TERTIARY);
  ucol_setAttribute(m_impl->collator, UCOL_CASE_FIRST, UCOL_LOWER_FIRST, &status);
  ucol_setAttribute(m_impl->collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
  ucol_setAttribute(m_impl->collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
}

CaptionCollator::~CaptionCollator() {
  ucol_close(m_impl->collator);
  delete m_impl;
}

// A hyphen or an apostrophe decides only between captions that are equal without them: the key
// is the caption's key with those characters left out, followed (only when there were any) by
// the key of the whole caption. ICU keys end in a NUL that occurs nowhere inside them, so the
// first part decides whenever it differs, and a caption without those characters comes before
// the same caption with them.
QByteArray CaptionCollator::sortKey(const QString &caption) const {
  QByteArray key;
  if (!hasWordSeparator(caption)) {
    m_impl->appendKey(caption, key);
    return key;
  }
  m_impl->appendKey(withoutWordSeparators(caption), key);
  m_impl->appendKey(caption, key);
  return key;
}

void CaptionCollator::appendSortKey(const QString &caption, std::string &keys) const {
  const QByteArray key = sortKey(caption);
  keys.append(key.constData(), size_t(key.size()));
}

int CaptionCollator::compare(const QString &a, const QString &b) const {
  const QByteArray keyA = sortKey(a);
  const QByteArray keyB = sortKey(b);
  return keyA < keyB ? -1 : (keyB < keyA ? 1 : 0);
}

const CaptionCollator &captionCollator() {
  static const CaptionCollator collator;
  return collator;
}

}  // namespace ui
