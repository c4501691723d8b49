// The pictures of the program at one size, drawn from the SVG files built into the binary.
#pragma once

#include <QIcon>

namespace ui {

class ImageList {
 public:
  explicit ImageList(int size);  // 16 for the small list, 32 for the large one
  int size() const { return m_size; }
  // The picture of an index below kImageCount as a scalable icon (sharp at any device pixel ratio);
  // a null icon for any other index.
  QIcon icon(int index) const;

 private:
  int m_size;
};

const ImageList &ImageListSmall();
const ImageList &ImageListLarge();

// The picture of the duplicates window, which the two lists do not hold.
QIcon duplicatesIcon();

}  // namespace ui
