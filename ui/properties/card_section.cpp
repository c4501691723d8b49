/*
 * Shows one catalog's disc card and writes the user's part of it back. The constructor builds one
 * edit per entry of userCardFields(), and showCard() and save() pair edits with entries by index,
 * so all three rely on that list keeping its order. showCard() reads the card from its file and
 * remembers the catalog's name; save() writes under that name and then calls showCard() again, so
 * the window ends up with what the file holds.
 */
#include "ui/properties/card_section.h"

#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalog/catalog_files.h"
#include "catalog/disc_card_shelf.h"
#include "platform/io_error.h"
#include "ui/controls/error_box.h"
#include "ui/controls/text_codec.h"

namespace {

namespace key = catalog::card_key;

QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A fact as a person reads it: sizes in a unit, the scan's time in local time.
QString factText(const catalog::DiscCard &card, std::string_view k) {
  const std::string value = card.value(k);
  const QLocale czech(QLocale::Czech);
  // A size that is no number parses as 0 and reads "0 B"; an empty one skips this branch. 1536
  // gives the exact count and then "(1,50 KiB)", while 1023 gives the count alone.
  if ((k == key::kCapacity || k == key::kFree) && !value.empty()) {
    const qulonglong bytes = QString::fromStdString(value).toULongLong();
    const QString exact = czech.toString(bytes) + " B";
    return bytes < 1024 ? exact : exact + " (" + czech.formattedDataSize(qint64(bytes)) + ")";
  }
  // When facts() has no time, the stored text falls through to the last line and is shown decoded.
  if (k == key::kScanned) {
    const std::optional<std::time_t> when = card.facts().scanned;
    if (when) return czech.toString(QDateTime::fromSecsSinceEpoch(*when), QLocale::ShortFormat);
  }
  if (k == key::kScanSeconds && !value.empty()) return QString::fromStdString(value) + " s";
  return ui::decodeForDisplay(value);
}

}  // namespace

CardSection::CardSection(QWidget *parent) : QWidget(parent) {
  setObjectName("CardSection");
  LabelCardFacts = new QLabel(this);
  LabelCardFacts->setObjectName("LabelCardFacts");
  LabelCardFacts->setTextInteractionFlags(Qt::TextSelectableByMouse);
  LabelCardProblems = new QLabel(this);
  LabelCardProblems->setObjectName("LabelCardProblems");
  LabelCardProblems->setWordWrap(true);
  LabelCardProblems->hide();
  auto *fields = new QFormLayout;
  for (const catalog::UserCardField &field : catalog::userCardFields()) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("EditCard_") + utf8(field.key));
    fields->addRow(utf8(field.caption) + ":", edit);
    UserFields.push_back(edit);
  }
  ButtonSave = new QPushButton(QStringLiteral("Uložit"), this);
  ButtonSave->setObjectName("ButtonSaveCard");
  connect(ButtonSave, &QPushButton::clicked, this, &CardSection::save);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(LabelCardFacts);
  layout->addWidget(LabelCardProblems);
  layout->addLayout(fields);
  layout->addWidget(ButtonSave, 0, Qt::AlignRight);
  layout->addStretch(1);
}

void CardSection::showCard(const std::string &catalogName) {
  m_catalogName = catalogName;
  const catalog::DiscCardFile file = catalog::readDiscCard(catalog::CatalogFiles(catalogName).member(catalog::kDiscCardEnding));
  // Two facts a line: the card neither makes the window tall nor wider than a small screen.
  QString facts = QStringLiteral("<table>");
  const auto &factFields = catalog::cardFactFields();
  // Each pass takes facts i and i + 1; with five facts the last row holds only the fifth, and
  // std::min keeps j in bounds.
  for (std::size_t i = 0; i < factFields.size(); i += 2) {
    facts += "<tr>";
    for (std::size_t j = i; j < std::min(i + 2, factFields.size()); ++j)
      facts += "<td>" + utf8(factFields[j].caption).toHtmlEscaped() + ":&nbsp;</td><td><b>" +
               factText(file.card, factFields[j].key).toHtmlEscaped() + "</b>&nbsp;&nbsp;&nbsp;</td>";
    facts += "</tr>";
  }
  // Captions and values were escaped above because the label takes this string as rich text, where
  // a < in a value could start a tag. Without a card file the table is dropped.
  LabelCardFacts->setText(file.exists ? facts + "</table>" : QStringLiteral("Disk zatím nemá kartu: zapíše ji příští načtení nebo Uložit."));
  QStringList problems;
  for (const std::string &problem : file.problems) problems << QString::fromUtf8(problem);
  LabelCardProblems->setText(problems.join('\n'));
  LabelCardProblems->setVisible(!problems.isEmpty());
  for (std::size_t i = 0; i < UserFields.size(); ++i)
    UserFields[i]->setText(ui::decodeForDisplay(file.card.value(catalog::userCardFields()[i].key)));
}

void CardSection::save() {
  std::vector<std::pair<std::string, std::string>> values;
  for (std::size_t i = 0; i < UserFields.size(); ++i)
    values.emplace_back(catalog::userCardFields()[i].key, UserFields[i]->text().toStdString());
  // On failure the return skips showCard(), which would overwrite the typed texts with the stored
  // ones; the user can try again.
  try {
    catalog::setUserCardFields(m_catalogName, values);
  } catch (const platform::IoError &e) {
    ui::showErrorBox(this, QString::fromUtf8(e.what()));
    return;
  }
  showCard(m_catalogName);
}
