/*
 * Reads and rewrites the disc cards beside catalogs. Both writers start from the card as it stands
 * on disk, set the user's fields in it and commit a replacement; setUserCardFields() takes the
 * lock itself, keepUserCardFields() relies on its caller's. The two lookups read cards without a
 * lock.
 */
#include "catalog/disc_card_shelf.h"

#include <stdexcept>

#include "catalog/catalog_files.h"
#include "catalog/shelf_order.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace catalog {

std::vector<std::string> setUserCardFields(std::string_view name,
                                           const std::vector<std::pair<std::string, std::string>> &fields) {
  // Every key is checked before anything is read or written, so one bad key among good ones
  // changes nothing.
  for (const auto &[key, value] : fields)
    if (userCardField(key) == nullptr) throw std::invalid_argument(key);
  const CatalogFiles files(name);
  platform::FileLock lock = files.lock();
  // Without this check a mistyped name would get a card that belongs to no catalog.
  if (!platform::nameIsTaken(files.catalog())) throw platform::IoError(platform::kFileNotFound).about(files.catalog());
  DiscCardFile card = readDiscCard(files.member(kDiscCardEnding));
  for (const auto &[key, value] : fields) card.card.set(key, value);
  platform::FileReplacement file(files.member(kDiscCardEnding));
  writeDiscCard(file, card.card);
  file.commit();
  return card.problems;
}

void keepUserCardFields(const CatalogFiles &files, const DiscCard &from) {
  DiscCard card = readDiscCard(files.member(kDiscCardEnding)).card;
  for (const UserCardField &field : userCardFields()) card.set(field.key, from.value(field.key));
  platform::FileReplacement file(files.member(kDiscCardEnding));
  writeDiscCard(file, card);
  file.commit();
}

std::vector<std::string> catalogsOfVolume(const VolumeIdentity &volume, const std::string &dir) {
  std::vector<std::string> found;
  for (const std::string &name : shelfCatalogNames(dir)) {
    // The path finds the card, the bare name is returned: "Disc1" in "shelf" is read as
    // "shelf/Disc1" but reported as "Disc1".
    const std::string path = dir == "." ? name : dir + "/" + name;
    const DiscCardFile card = readDiscCard(CatalogFiles(path).member(kDiscCardEnding));
    if (card.exists && cardMatchesVolume(card.card, volume)) found.push_back(name);
  }
  return found;
}

std::string cardLocationOf(std::string_view name) {
  return readDiscCard(CatalogFiles(name).member(kDiscCardEnding)).card.value(card_key::kLocation);
}

}  // namespace catalog
