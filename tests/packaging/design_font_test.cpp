// The design's fonts as this desktop renders them: the right height and weight in a family that
// is really installed, whether or not "MS Sans Serif" is.
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include "ui/controls/design_font.h"

class DesignFontTest : public QObject {
  Q_OBJECT

 private slots:
  void resolvesOnThisDesktop_data() {
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<bool>("bold");
    // The heights and weights the windows ask for.
    QTest::newRow("dialog text 11") << 11 << false;
    QTest::newRow("main window 13") << 13 << false;
    QTest::newRow("delete label 13 bold") << 13 << true;
    QTest::newRow("edits 14") << 14 << false;
    QTest::newRow("lists 15 bold") << 15 << true;
    QTest::newRow("wait text 17 bold") << 17 << true;
    QTest::newRow("search label 28 bold") << 28 << true;
  }

  void resolvesOnThisDesktop() {
    QFETCH(int, pixelHeight);
    QFETCH(bool, bold);
    const QFontInfo info(ui::designFont(pixelHeight, bold));

    QCOMPARE(info.pixelSize(), pixelHeight);
    QCOMPARE(info.bold(), bold);
    // The design's face, else Liberation Sans (set-up installs it), else the desktop's sans-serif.
    QString expected = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    for (const char *family : {"Liberation Sans", "MS Sans Serif"})
      if (QFontDatabase::hasFamily(family)) expected = family;
    if (qgetenv("CI") == "true")
      QVERIFY2(QFontDatabase::hasFamily("Liberation Sans"), "fonts-liberation2 is missing; run scripts/setup.sh");
    QCOMPARE(info.family(), expected);
  }
};

QTEST_MAIN(DesignFontTest)
#include "design_font_test.moc"
