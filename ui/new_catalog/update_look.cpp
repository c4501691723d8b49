// The new-catalog dialog in its update look: the update job reads a drive anew into an existing
// catalog while the dialog shows its progress and asks its question.
#include <QLineEdit>
#include <QMessageBox>

#include "catalog/disc_card_scan.h"
#include "ui/controls/question_box.h"
#include "ui/controls/text_codec.h"
#include "ui/new_catalog/new_catalog_dialog.h"
#include "ui/new_catalog/update_job.h"

void TFormCD::createUpdateJob() {
  m_update = new ui::UpdateJob(this);
  connect(m_update, &ui::UpdateJob::progressed, this, &TFormCD::showProgress);
  connect(m_update, &ui::UpdateJob::emptyScanQuestion, this, &TFormCD::confirmEmptyScan);
  connect(m_update, &ui::UpdateJob::ended, this, &TFormCD::updateEnded);
  connect(m_update, &ui::UpdateJob::failed, this, [this](const std::exception_ptr &error) { scanEnded(false, error); });
  // However the update look closes, the dialog takes its new-catalog look, and the window that
  // opened it hears how it ended.
  connect(this, &QDialog::finished, this, [this] {
    if (!m_updating) return;
    const std::string name = m_updateName;
    const std::shared_ptr<catalog::UpdateOutcome> outcome = std::exchange(m_updateOutcome, nullptr);
    setNewLook();
    emit updateClosed(name, outcome);
  });
}

void TFormCD::setUpdateLook(const std::string &name, const std::string &description, const std::string &owner) {
  if (!m_updating) {
    m_newLookTexts[0] = Edit1->text();
    m_newLookTexts[1] = Edit2->text();
    m_newLookTexts[2] = Edit3->text();
  }
  m_updating = true;
  m_updateOutcome.reset();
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

bool TFormCD::mayUpdateFrom(const std::string &root, bool &otherDisc) {
  try {
    catalog::ScanCard(m_updateName, root).refuseOtherDisc();
    return true;
  } catch (const catalog::OtherDiscError &e) {
    QString text = QString::fromUtf8(e.what());
    text[0] = text[0].toUpper();
    otherDisc = ui::askToGoOn(this, "OtherDiscQuestion",
                              text + QStringLiteral(".\nJe to jiný disk. Načíst ho přesto do tohoto katalogu?"),
                              QStringLiteral("Načíst přesto"), QStringLiteral("Zrušit"));
    return otherDisc;
  }
}

void TFormCD::updateEnded(const std::shared_ptr<catalog::UpdateOutcome> &outcome) {
  m_updateOutcome = outcome;
  scanEnded(outcome != nullptr, nullptr);
}

void TFormCD::confirmEmptyScan() {
  m_question = ui::openReplaceQuestion(
      this, "EmptyScanQuestion",
      QStringLiteral("Jednotka je prázdná, katalog „%1“ má položky. Nahradit jej prázdným?")
          .arg(ui::decodeForDisplay(m_updateName)),
      [update = m_update](bool replace) { update->answerEmptyScan(replace); });
}
