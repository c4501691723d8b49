// Qt's own dialogs speak the interface's language, Czech, whatever the user's locale.
#include "ui/app/desktop_application.h"
#include "ui/controls/design_font.h"
#include "ui/controls/font_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

// Puts Qt's stock buttons and the font dialog under an English default locale and checks that
// their texts come out Czech. The translation is installed once, in initTestCase(), and the text
// checks in the later slots depend on it. Where it is missing the run ends there, as a failure
// under CI and as a skip elsewhere.
class QtLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The user's locale is English; the program's Qt texts must still be Czech.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const bool installed = ui::installCzechQtTexts(*qApp);
    // QFAIL leaves the slot, so the skip below is reached outside CI alone. After either of them
    // Qt Test runs no further slot of the class.
    if (!installed && qgetenv("CI") == "true") QFAIL("Qt's Czech translation is missing; run scripts/setup.sh");
    if (!installed) QSKIP("Qt's Czech translation (qt6-translations-l10n) is not installed");
  }

  void standardButtons() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Zrušit"));
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove('&'), QString::fromUtf8("Ano"));
    QCOMPARE(box.button(QDialogButtonBox::No)->text().remove('&'), QString::fromUtf8("Ne"));
  }

  void fontDialog() {
    ui::FontDialog dialog(ui::designFont(11));
    QStringList texts;
    // The ampersand marks a shortcut letter; with it left in, "&Size" would slip past the search
    // for "Size" below.
    for (const QLabel *label : dialog.findChildren<QLabel *>()) texts << label->text().remove('&');
    for (const QGroupBox *box : dialog.findChildren<QGroupBox *>()) texts << box->title().remove('&');
    for (const QPushButton *button : dialog.findChildren<QPushButton *>()) texts << button->text().remove('&');
    // The list is searched for whole texts, so a longer text that merely has one of these words in
    // it does not fail the test.
    for (const char *english : {"Font", "Font style", "Size", "Effects", "Sample", "Cancel"})
      QVERIFY2(!texts.contains(english),
               qPrintable(QString("English text \"%1\" in: ").arg(english) + texts.join(" | ")));
    QVERIFY2(texts.contains(QString::fromUtf8("Zrušit")), qPrintable(texts.join(" | ")));
    QVERIFY2(!dialog.windowTitle().contains("Font"), qPrintable(dialog.windowTitle()));
  }

  // The dialog starts on the regular style of its starting face, not on the first style listed.
  void fontDialogStartsRegular() {
    ui::FontDialog dialog(ui::designFont(11));
    QCOMPARE(dialog.currentFont().weight(), QFont::Normal);
    QVERIFY(!dialog.currentFont().italic());
  }
};

QTEST_MAIN(QtLanguageTest)
#include "qt_language_test.moc"
