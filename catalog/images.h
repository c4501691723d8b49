// Which of the pictures an entry shows.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace catalog {

// Image indices with a fixed role in both image lists.
enum Image : int {
  kImageLargeIcons = 0,
  kImageSmallIcons = 1,
  kImageListView = 2,
  kImageDetails = 3,
  kImageDirectory = 4,
  kImageFile = 5,
  kImageGrid = 6,
  kImageCatalog = 7,
  kImageSettings = 8,
  kImageAbout = 9,
  kImageParent = 10,
  kImagePrograms = 11,
  kImageDocuments = 12,
  kImagePictures = 13,
  kImageVideo = 14,
  kImageHelp = 15,
  kImageArchives = 16,
  kImageSound = 17,
  kImageSearch = 18,
  kImageDelete = 19,
  kImageWeb = 20,
  kImageArchiveOpens = 21,  // an archive whose members are known: it opens like a folder
  kImageCount = 22,
};

// The extension of a name: empty, or the three characters after a full stop that stands fourth
// from the end of a name longer than four characters (not upper-cased).
std::string ExtOf(std::string_view name);

// 4 for a directory (Attr begins with d), else the type group of ExtOf(name), else 5.
int EntryImageIndex(std::string_view attr, std::string_view name);

// The type groups a file's picture tells, by their names on the command line and in Czech.
struct PictureGroup {
  int image;               // kImagePrograms .. kImageSound
  std::string_view name;   // "programs", "documents", ...
  std::string_view czech;  // "programy", "dokumenty", ...
};

// The seven groups in the order of their pictures.
const std::array<PictureGroup, 7> &pictureGroups();

}  // namespace catalog
