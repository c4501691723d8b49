// Long texts reach the screen cut to a readable length, and short ones untouched.
#include <QTest>

#include <string>

#include "ui/controls/display_cut.h"
#include "ui/controls/list_model.h"
#include "ui/controls/text_codec.h"

class DisplayCutTest : public QObject {
  Q_OBJECT

 private slots:
  void cutsOnlyWhatIsTooLong_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("short Czech") << QStringLiteral("Příliš žluťoučký kůň") << QStringLiteral("Příliš žluťoučký kůň");
    QTest::newRow("exactly the length") << QString(1000, 'a') << QString(1000, 'a');
    QTest::newRow("one more") << QString(1001, 'a') << QString(999, 'a') + ellipsis;
    QTest::newRow("ten million") << QString(10'000'000, 'b') << QString(999, 'b') + ellipsis;
    // A character outside the basic plane is two UTF-16 units: never shown by half.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    QTest::newRow("surrogate pair at the cut")
        << QString(998, 'c') + clef + QString(10, 'c') << QString(998, 'c') + ellipsis;
  }

  void cutsOnlyWhatIsTooLong() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ui::cutForDisplay(text), shown);
    QVERIFY(ui::cutForDisplay(text).size() <= ui::kDisplayLength);
  }

  // Huge names are decoded only as far as they show, in either encoding, and look the same as
  // if they had been decoded whole and then cut.
  void decodesOnlyThePrefix_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("maxPrefix");
    const QByteArray utf8Four = "\xF0\x9F\x93\x80";  // a four-byte UTF-8 character
    QTest::newRow("short") << QByteArray("soubor.txt") << 10;
    QTest::newRow("200 MB of ASCII") << QByteArray(200 << 20, 'x') << 4004;
    QTest::newRow("UTF-8 Czech, two bytes each") << QByteArray("\xC5\x99").repeated(3000) << 4004;
    QTest::newRow("UTF-8 four bytes each") << utf8Four.repeated(3000) << 4004;
    QTest::newRow("UTF-8 cut inside a character") << QByteArray("a") + utf8Four.repeated(3000) << 4004;
    QTest::newRow("Windows-1250") << QByteArray("\xE8\xE1\xF8").repeated(3000) << 4004;  // "čář"
  }

  void decodesOnlyThePrefix() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, maxPrefix);
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    QVERIFY(ui::displayPrefix(view).size() <= static_cast<std::size_t>(maxPrefix));
    QCOMPARE(ui::decodeCutForDisplay(view), ui::cutForDisplay(ui::decodeForDisplay(view)));
  }

  // A list hands its view cut texts, captions and sub-items alike, while the row keeps its bytes.
  void listRowsShowCutTexts() {
    ui::ListModel model;
    model.setColumns({{"Název", 100, 10, Qt::AlignLeft, -1}, {"Cesta", 100, 10, Qt::AlignLeft, -1}});
    const std::string hugeName(20 << 20, 'n');
    const std::string hugePath = std::string(10 << 20, 'p') + "\\" + std::string(10 << 20, 'q') + "\\";
    ui::ListRows rows;
    rows.add(hugeName, {hugePath});
    rows.add("krátký", {"DATA\\"});
    model.setRows(std::move(rows));
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        const QString shown = model.data(model.index(row, column), Qt::DisplayRole).toString();
        QVERIFY(shown.size() <= ui::kDisplayLength);
      }
    }
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("krátký"));
    QCOMPARE(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QString(999, 'n') + QChar(0x2026));
    QCOMPARE(model.row(1).caption, hugeName);
  }
};

QTEST_MAIN(DisplayCutTest)
#include "display_cut_test.moc"
