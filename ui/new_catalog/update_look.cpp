// The new-catalog dialog in its update look: reading a drive anew into an existing catalog.
#include <QLineEdit>

#include "catalog/catalog_update.h"
#include "catalog/checksum_scan.h"
#include "catalog/scanner.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/new_catalog/scan_progress.h"
#include "ui/controls/question_box.h"
#include "ui/controls/text_codec.h"

void TFormCD::setUpdateLook(const std::string &name, const std::string &description, const std::string &owner) {
  if (!m_updating) {
    m_newLookTexts[0] = Edit1->text();
    m_newLookTexts[1] = Edit2->text();
    m_newLookTexts[2] = Edit3->text();
  }
  m_updating = true;
  m_updateReport.reset();
  setWindowTitle(QStringLiteral("Aktualizace CD"));
  Edit1->setText(ui::decodeForDisplay(name));
  Edit1->setReadOnly(true);
  Edit1->setEnabled(false);  // seen as fixed, not only found to be so
  Edit2->setText(ui::decodeForDisplay(description));
  Edit3->setText(ui::decodeForDisplay(owner));
  m_updateName = name;
}

void TFormCD::setNewLook() {
  if (!m_updating) return;
  m_updating = false;
  setWindowTitle(QStringLiteral("Načtení nového CD"));
  Edit1->setReadOnly(false);
  Edit1->setEnabled(true);
  Edit1->setText(m_newLookTexts[0]);
  Edit2->setText(m_newLookTexts[1]);
  Edit3->setText(m_newLookTexts[2]);
}

namespace {

constexpr int kEmptyScanQuestion = 1;

}  // namespace

ui::BackgroundRunner::Work TFormCD::updateWork(const std::string &root, const std::string &description,
                                               const std::string &owner) {
  // The catalog's own name, byte for byte, not the name as the field shows it decoded.
  return [progress = m_progress, name = m_updateName, root, description, owner](ui::JobControl &control) {
    std::shared_ptr<catalog::UpdateOutcome> outcome;
    progress->run(
        [&](platform::WalkObserver *walk, catalog::HashObserver *hash) {
          // A catalog with checksums keeps them: the new and changed files are read for theirs.
          catalog::ChecksumUpdate wanted;
          wanted.threads = catalog::defaultHashThreads();
          bool hashingCancelled = false;
          std::optional<catalog::UpdateOutcome> updated = catalog::updateCatalogWithChecksums(
              name, description, owner, root, wanted, walk, hash,
              [&control] { return control.askUser(kEmptyScanQuestion); }, hashingCancelled);
          if (updated) outcome = std::make_shared<catalog::UpdateOutcome>(std::move(*updated));
          return outcome != nullptr;
        },
        control);
    return std::any(outcome);
  };
}

void TFormCD::confirmEmptyScan() {
  m_runner->answer(ui::askReplace(this, "EmptyScanQuestion",
                                  QStringLiteral("Jednotka je prázdná, katalog „%1“ má položky. Nahradit jej prázdným?")
                                      .arg(ui::decodeForDisplay(m_updateName))));
}
