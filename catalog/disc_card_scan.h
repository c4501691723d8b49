// The disc card a scan or an update gives a catalog's new version: the card it had (the user's
// fields and every other line) with the facts of the volume read afresh.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/disc_card.h"
#include "platform/file_ops.h"

namespace catalog {

// An update onto a volume whose UUID is not the one its card knows: another disc, refused unless
// the caller says to go on. The message is Czech and names both.
class OtherDiscError : public std::runtime_error {
 public:
  OtherDiscError(const std::string &message, std::string cardUuid, std::string volumeUuid)
      : std::runtime_error(message), cardUuid(std::move(cardUuid)), volumeUuid(std::move(volumeUuid)) {}
  std::string cardUuid, volumeUuid;
};

class ScanCard {
 public:
  // The facts of the volume `root` lies on are read now, and the scan's clock starts.
  ScanCard(std::string_view name, const std::string &root);

  // Throws OtherDiscError when the catalog's card names another volume than the one read.
  void refuseOtherDisc() const;

  // The new card, among the side files of the new version: the card as it is now (read under the
  // caller's lock) with the facts. Throws platform::IoError.
  void addTo(std::vector<NewSideFile> &sides);
  // The same card alone, in place of the old one, where the catalog stays as it was; the caller
  // holds the catalog's lock.
  void writeAlone();

 private:
  DiscCard freshCard() const;

  CatalogFiles m_files;
  DiscFacts m_facts;
  std::chrono::steady_clock::time_point m_start;
  std::optional<platform::FileReplacement> m_file;
};

}  // namespace catalog
