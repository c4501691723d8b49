// The order of list rows for Qt texts: the core's caption collator (catalog/caption_collator.h).
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

#include "catalog/caption_collator.h"

namespace ui {

class CaptionCollator {
 public:
  // locale: a locale name such as "cs_CZ" or "en_US.UTF-8"; nullptr for the user's locale.
  explicit CaptionCollator(const char *locale = nullptr) : m_own(new catalog::CaptionCollator(locale)), m_core(m_own) {}
  explicit CaptionCollator(const catalog::CaptionCollator &core) : m_core(&core) {}
  ~CaptionCollator() { delete m_own; }
  CaptionCollator(const CaptionCollator &) = delete;
  CaptionCollator &operator=(const CaptionCollator &) = delete;

  void appendSortKey(const QString &caption, std::string &keys) const { m_core->appendSortKey(view(caption), keys); }
  // The key on its own; compute once per row.
  QByteArray sortKey(const QString &caption) const;
  int compare(const QString &a, const QString &b) const { return m_core->compare(view(a), view(b)); }

 private:
  static std::u16string_view view(const QString &text) {
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
  }
  const catalog::CaptionCollator *m_own = nullptr;
  const catalog::CaptionCollator *m_core;
};

// The collator of the user's locale, shared by every list; built on first use.
const CaptionCollator &captionCollator();

}  // namespace ui
