#include "catalog/images.h"

#include "catalog/search.h"

namespace catalog {

namespace {

struct TypeGroup {
  std::string_view extensions;  // searched as one text, blanks included
  int image;
};

// Tested in this order; a later group that also contains the extension wins.
constexpr TypeGroup kTypeGroups[] = {
    {"BAT COM EXE", kImagePrograms},
    {"DOC TXT RTF WRI PDF", kImageDocuments},
    {"BMP GIF JPG PIC ICO", kImagePictures},
    {"AVI MOV MPG", kImageVideo},
    {"HLP", kImageHelp},
    {"ZIP ARJ CAB RAR ACE", kImageArchives},
    {"WAV MID MP3", kImageSound},
};

}  // namespace

std::string ExtOf(std::string_view name) {
  if (name.size() <= 4) return std::string();
  const std::string_view last4 = name.substr(name.size() - 4);
  if (last4.front() != '.') return std::string();
  return std::string(last4.substr(1));
}

int EntryImageIndex(std::string_view attr, std::string_view name) {
  if (!attr.empty() && attr.front() == 'd') return kImageDirectory;
  const std::string ext = ExtOf(name);
  if (ext.empty()) return kImageFile;
  const std::string upper = UpperStr(ext);
  int image = kImageFile;
  // A plain substring test over the group text: an extension with a blank, such as "M E",
  // can match across two words, and the last matching group decides.
  for (const TypeGroup &group : kTypeGroups) {
    if (group.extensions.find(upper) != std::string_view::npos) image = group.image;
  }
  return image;
}

const std::array<PictureGroup, 7> &pictureGroups() {
  static constexpr std::array<PictureGroup, 7> kGroups = {{
      {kImagePrograms, "programs", "programy"},
      {kImageDocuments, "documents", "dokumenty"},
      {kImagePictures, "pictures", "obrázky"},
      {kImageVideo, "video", "video"},
      {kImageHelp, "help", "nápověda"},
      {kImageArchives, "archives", "archivy"},
      {kImageSound, "sound", "zvuk"},
  }};
  return kGroups;
}

}  // namespace catalog
