/*
 * Gives list rows their sort keys as byte arrays, and one shared collator that borrows the core's.
 */
#include "ui/controls/collation.h"

namespace ui {

QByteArray CaptionCollator::sortKey(const QString &caption) const {
  std::string key;
  appendSortKey(caption, key);
  return QByteArray(key.data(), qsizetype(key.size()));
}

const CaptionCollator &captionCollator() {
  static const CaptionCollator collator(catalog::captionCollator());
  return collator;
}

}  // namespace ui
