#include "ui/about/about_dialog.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/controls/design_font.h"
#include "ui/controls/program_info.h"

TAbout *About = nullptr;

QStringList TAbout::noteLines() {
  // The notes are the author's own words, spelling ("mechniky") and trailing blanks included.
  return {
      QStringLiteral("Je to zatím jenom pokus o prohledávač CD bez mechniky CD"),
      QString(),
      QStringLiteral("Ovládání: myší, a klávesama šipky, Enter a BackSpace"),
      QString(),
      QStringLiteral("hodlám dodělat:"),
      QString(),
      QStringLiteral("1) hledání na více vybraných (všech) CD (zatím funguje z "),
      QStringLiteral("aktuálního CD)"),
      QString(),
      QStringLiteral("2) dávkové kopírování z více CD (něco se najde i navíce CD a "),
      QStringLiteral("   zkopírování na disk se provede výzvami na vkládání CDček)"),
      QString(),
      QStringLiteral("3) mozna propojeni s DB co kde je "),
      QString(),
      QStringLiteral("pište na ") + QString::fromUtf8(ui::kContactEmail) + QStringLiteral(" své kritiky a návrhy"),
      QString(),
      QStringLiteral("Domovská stránka:  ") + QString::fromUtf8(ui::kHomePage),
  };
}

TAbout::TAbout(QWidget *parent) : QDialog(parent) {
  setObjectName("About");
  setWindowTitle(QStringLiteral("O programu"));
  setFont(ui::designFont(11));

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  // Read-only text still lets the user select and copy, with the keyboard as well as the mouse.
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setPlainText(noteLines().join(QLatin1Char('\n')));

  // The text fills the whole client area, whatever size the window is given.
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);
  resize(337, 121);
  move(171, 161);
}
