#include "catalog/images.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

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

// The three bytes of an extension as one number, first byte highest.
std::uint32_t keyOf(char a, char b, char c) {
  return std::uint32_t(static_cast<unsigned char>(a)) << 16 | std::uint32_t(static_cast<unsigned char>(b)) << 8 |
         static_cast<unsigned char>(c);
}

// Every three bytes that stand together in a group's text, with the picture of the last group
// that holds them: what a substring test of the groups in their order gives an extension.
struct ExtensionPicture {
  std::uint32_t key;
  int image;
  bool operator<(const ExtensionPicture &other) const { return key < other.key; }
};
const std::vector<ExtensionPicture> &extensionPictures() {
  static const std::vector<ExtensionPicture> table = [] {
    std::map<std::uint32_t, int> pictures;
    for (const TypeGroup &group : kTypeGroups)
      for (std::size_t at = 0; at + 3 <= group.extensions.size(); ++at) {
        const std::string_view three = group.extensions.substr(at, 3);
        pictures[keyOf(three[0], three[1], three[2])] = group.image;
      }
    std::vector<ExtensionPicture> sorted;
    for (const auto &[key, image] : pictures) sorted.push_back({key, image});
    return sorted;
  }();
  return table;
}

}  // namespace

std::string ExtOf(std::string_view name) {
  if (name.size() <= 4) return std::string();
  const std::string_view last4 = name.substr(name.size() - 4);
  if (last4.front() != '.') return std::string();
  return std::string(last4.substr(1));
}

int EntryImageIndex(std::string_view attr, std::string_view name) {
  if (!attr.empty() && attr.front() == 'd') return kImageDirectory;
  // The extension as ExtOf takes it, upper-cased as a search upper-cases it.
  if (name.size() <= 4 || name[name.size() - 4] != '.') return kImageFile;
  std::string buffer;
  const std::string_view ext = UpperStr(name.substr(name.size() - 3), buffer);
  const ExtensionPicture wanted{keyOf(ext[0], ext[1], ext[2]), kImageFile};
  const std::vector<ExtensionPicture> &table = extensionPictures();
  const auto found = std::lower_bound(table.begin(), table.end(), wanted);
  return found != table.end() && found->key == wanted.key ? found->image : kImageFile;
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
