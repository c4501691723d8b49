#include "ui/controls/image_list.h"

#include "catalog/images.h"
#include "ui/controls/svg_icon_engine.h"

#include <array>

namespace ui {
namespace {

// The picture files by image index; the index's role is in the file name.
constexpr std::array<const char *, catalog::kImageCount> kPictureFiles = {
    "00-large-icons", "01-small-icons", "02-list",     "03-details", "04-directory", "05-file",      "06-grid",
    "07-catalog",     "08-settings",    "09-about",    "10-parent",  "11-programs",  "12-documents", "13-pictures",
    "14-video",       "15-help",        "16-archives", "17-sound",   "18-search",    "19-delete",    "20-web",
    "21-archive-opens",
};

// One icon per picture, shared by both lists: the engine draws it at the size a view asks for.
const std::array<QIcon, catalog::kImageCount> &pictures() {
  static const std::array<QIcon, catalog::kImageCount> icons = [] {
    std::array<QIcon, catalog::kImageCount> made;
    for (int i = 0; i < catalog::kImageCount; ++i)
      made[i] = QIcon(new SvgIconEngine(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kPictureFiles[i]))));
    return made;
  }();
  return icons;
}

}  // namespace

ImageList::ImageList(int size) : m_size(size) {}

QIcon ImageList::icon(int index) const {
  if (index < 0 || index >= catalog::kImageCount) return QIcon();
  return pictures()[index];
}

const ImageList &ImageListSmall() {
  static const ImageList list(16);
  return list;
}

const ImageList &ImageListLarge() {
  static const ImageList list(32);
  return list;
}

QIcon duplicatesIcon() {
  static const QIcon icon(new SvgIconEngine(QStringLiteral(":/icons/duplicates.svg")));
  return icon;
}

}  // namespace ui
