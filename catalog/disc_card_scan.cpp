/*
 * Merges the card a catalog has on disk with the facts of its volume. The constructor takes those
 * facts once; freshCard() reads the card again for every write and lays the facts over it. addTo()
 * leaves its written file uncommitted in the caller's list of side files, while writeAlone()
 * commits by itself.
 */
#include "catalog/disc_card_scan.h"

#include <ctime>

#include "catalog/name_encoding.h"
#include "platform/volume_facts.h"

namespace catalog {

ScanCard::ScanCard(std::string_view name, const std::string &root)
    : m_files(name), m_start(std::chrono::steady_clock::now()) {
  const platform::VolumeFacts volume = platform::volumeFactsOf(root);
  m_facts.label = volume.label;
  m_facts.uuid = volume.uuid;
  m_facts.fsType = volume.fsType;
  m_facts.model = volume.model;
  m_facts.serial = volume.serial;
  m_facts.capacity = volume.capacity;
  m_facts.freeBytes = volume.freeBytes;
  m_facts.scanned = std::time(nullptr);
  m_facts.source = root;
  m_facts.folder = volume.folderWithin;
  m_facts.programVersion = DISKARTA_VERSION;
}

void ScanCard::refuseOtherDisc() const {
  const DiscCardFile old = readDiscCard(m_files.member(kDiscCardEnding));
  if (!cardNamesOtherVolume(old.card, m_facts.uuid)) return;
  const std::string cardUuid = old.card.value(card_key::kUuid);
  const std::string label = old.card.value(card_key::kLabel);
  throw OtherDiscError("katalog „" + displayUtf8(m_files.name()) + "“ je disku s UUID " + cardUuid +
                           (label.empty() ? "" : " („" + displayUtf8(label) + "“)") + ", načítaný svazek má UUID " +
                           m_facts.uuid + (m_facts.label.empty() ? "" : " („" + displayUtf8(m_facts.label) + "“)"),
                       cardUuid, m_facts.uuid);
}

DiscCard ScanCard::freshCard() const {
  DiscCard card = readDiscCard(m_files.member(kDiscCardEnding)).card;
  DiscFacts facts = m_facts;
  // The time runs from construction to this call, so the card has to be made after the work it
  // times. Fractions are cut off: 2999.6 ms gives 2999.
  facts.scanMilliseconds = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count());
  card.setFacts(facts);
  return card;
}

void ScanCard::addTo(std::vector<NewSideFile> &sides) {
  const DiscCard card = freshCard();
  m_file.emplace(m_files.member(kDiscCardEnding));
  writeDiscCard(*m_file, card);
  // The entry points into m_file, so this object must stay alive and in place until the caller is
  // done with `sides`.
  sides.push_back({kDiscCardEnding, &*m_file});
}

void ScanCard::writeAlone() {
  const DiscCard card = freshCard();
  platform::FileReplacement file(m_files.member(kDiscCardEnding));
  writeDiscCard(file, card);
  file.commit();
}

}  // namespace catalog
