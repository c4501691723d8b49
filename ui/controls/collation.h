// The order of list rows: a locale-aware word comparison of captions.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace ui {

// Letters alphabetically without regard to case (lower case first only on ties), in the order of
// the user's language; blanks and punctuation before digits, digits before letters; a hyphen or
// an apostrophe counts only between captions that are otherwise equal. Built on ICU's collator.
class CaptionCollator {
 public:
  // locale: an ICU locale id such as "cs_CZ"; nullptr for the user's locale (LC_COLLATE / LANG).
  explicit CaptionCollator(const char *locale = nullptr);
  ~CaptionCollator();
  CaptionCollator(const CaptionCollator &) = delete;
  CaptionCollator &operator=(const CaptionCollator &) = delete;

  // A byte string whose plain byte order is the caption order; compute once per row.
  QByteArray sortKey(const QString &caption) const;
  // Appends the caption's key bytes to a buffer shared by many keys (same order as sortKey).
  void appendSortKey(const QString &caption, std::string &keys) const;
  int compare(const QString &a, const QString &b) const;  // <0, 0, >0

 private:
  struct Impl;
  Impl *m_impl;
};

// The collator of the user's locale, shared by every list.
const CaptionCollator &captionCollator();

}  // namespace ui
