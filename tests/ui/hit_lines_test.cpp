// The hit lines of a text-mode search, made only when shown: each line reads as the catalog's
// name, " \\ ", the path and the name, every part decoded and cut as shown texts are, however the
// hits fall into directories and catalogs.
#include "ui/search/hit_lines.h"

#include <QtTest>

#include <random>
#include <string>
#include <vector>

#include "ui/search/hit_collector.h"
#include "ui/controls/display_cut.h"

class HitLinesTest : public QObject {
  Q_OBJECT

 private slots:
  void linesReadAsShown_data();
  void linesReadAsShown();
  void hitsOfOneSearchShareTheirDirectoryText();
  void lengthsAreThoseOfTheLines();
  void collectorMakesLinesOrRows();
  void locationAfterTheCatalogsName();
};

namespace {

struct Hit {
  std::string catalog;
  std::string path;
  std::string name;
};

std::string bytes(const char *text) { return text; }

QString u8(const char *text) { return QString::fromUtf8(text); }

}  // namespace

void HitLinesTest::linesReadAsShown_data() {
  QTest::addColumn<QString>("catalog");
  QTest::addColumn<QByteArray>("path");
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QString>("shown");
  QTest::newRow("root") << "CD1" << QByteArray() << QByteArray("README.TXT") << "CD1 \\\\ README.TXT";
  QTest::newRow("czech utf-8") << u8("Záloha") << QByteArray("Fotky\\L\xC3\xA9to\\")
                               << QByteArray("koup\xC3\xA1n\xC3\xAD.jpg") << u8("Záloha \\\\ Fotky\\Léto\\koupání.jpg");
  QTest::newRow("windows-1250 name in a utf-8 path")
      << "CD" << QByteArray("P\xC5\x99\xC3\xADlohy\\") << QByteArray("\x8Elu\x9Dou\xE8k\xFD.txt")
      << u8("CD \\\\ Přílohy\\Žluťoučký.txt");
  QTest::newRow("each folder in its own encoding") << "CD" << QByteArray("\xC8\x65sk\xE9\\\xC4\x8C\x65sk\xC3\xA9\\")
                                                   << QByteArray("[\xDA\xE8ty]") << u8("CD \\\\ České\\České\\[Účty]");
  QTest::newRow("line break in a name") << "CD" << QByteArray("A\\") << QByteArray("x\ny\rz")
                                        << u8("CD \\\\ A\\x\uFFFDy\uFFFDz");
  QTest::newRow("byte order mark") << "CD" << QByteArray("A\\") << QByteArray("\xEF\xBB\xBFnote.txt")
                                   << u8("CD \\\\ A\\note.txt");
  QTest::newRow("beyond 16 bits") << "CD" << QByteArray("A\\") << QByteArray("\xF0\x9F\x8E\xB5 song.mp3")
                                  << u8("CD \\\\ A\\🎵 song.mp3");
  const QByteArray longFolder = QByteArray("Archiv \xC5\xA0umava ") + QByteArray(80, 'x') + "\\";
  QString longShown = u8("CD \\\\ ");
  for (int i = 0; i < 12; ++i) longShown += u8("Archiv Šumava ") + QString(80, u'x') + u'\\';
  QTest::newRow("path cut for display") << "CD" << longFolder.repeated(12) << QByteArray("a.txt")
                                        << longShown.left(ui::kDisplayLength - 1) + QChar(0x2026) + "a.txt";
}

void HitLinesTest::linesReadAsShown() {
  QFETCH(QString, catalog);
  QFETCH(QByteArray, path);
  QFETCH(QByteArray, name);
  QFETCH(QString, shown);
  ui::HitLines lines;
  lines.add(catalog.toStdString(), path.toStdString(), name.toStdString());
  QCOMPARE(lines.lineCount(), 1);
  QCOMPARE(lines.line(0), shown);
  QCOMPARE(lines.lineLength(0), shown.size());
  QVERIFY(lines.lineLengthBound(0) >= shown.size());
}

// Hits come directory by directory; a new catalog or a new path, even one whose bytes joined to
// the catalog's name read the same, begins a new directory text.
void HitLinesTest::hitsOfOneSearchShareTheirDirectoryText() {
  const std::vector<Hit> hits = {
      {"CD", "", "[A]"},          {"CD", "A\\", "a.txt"},
      {"CD", "A\\", "b.txt"},     {"CD", "", "c.txt"},
      {"CD \\\\ A", "", "d.txt"}, {"CD", "A\\", "e.txt"},
      {"DVD", "A\\", "f.txt"},    {"CD", "A\\B\\", bytes("\x9A\xEC\xF8.txt")},
  };
  ui::HitLines lines;
  for (const Hit &hit : hits) lines.add(hit.catalog, hit.path, hit.name);
  const QStringList expected = {"CD \\\\ [A]",       "CD \\\\ A\\a.txt",         "CD \\\\ A\\b.txt",
                                "CD \\\\ c.txt",     "CD \\\\ A \\\\ d.txt",     "CD \\\\ A\\e.txt",
                                "DVD \\\\ A\\f.txt", u8("CD \\\\ A\\B\\šěř.txt")};
  QStringList shown;
  // Asked for out of order, as a view scrolled to the end asks.
  for (int i = lines.lineCount() - 1; i >= 0; --i) shown.prepend(lines.line(i));
  QCOMPARE(shown, expected);
}

// The lengths a view sizes itself by, told without making the lines, are theirs: over names of
// any bytes, Czech in both encodings, and paths and names longer than a shown text.
void HitLinesTest::lengthsAreThoseOfTheLines() {
  std::mt19937 random(55);
  const std::vector<std::string> pieces = {
      "a",    "Z",  " ",    "\\",          "\xC5\xBE", "\xC4\x8D", "\x9E", "\xE8", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF",
      "\xC3", "\n", "\x80", "\xED\xA0\x80"};
  const auto randomText = [&](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
    return text;
  };
  ui::HitLines lines;
  for (int i = 0; i < 3000; ++i) {
    const std::size_t longOne = i % 100 == 0 ? 1500 : 0;
    lines.add(randomText(random() % 4), randomText(random() % 60 + longOne), randomText(random() % 40 + longOne));
  }
  for (int i = 0; i < lines.lineCount(); ++i) {
    const QString line = lines.line(i);
    QCOMPARE(lines.lineLength(i), line.size());
    QVERIFY(lines.lineLengthBound(i) >= line.size());
  }
}

// Where the disc is kept, in brackets after the catalog's name, decoded apart from it: a
// Windows-1250 name beside a UTF-8 location; a catalog without one has none.
void HitLinesTest::locationAfterTheCatalogsName() {
  ui::HitLines lines;
  lines.add("\x8Akol\xE1", "A\\", "a.txt", "Skříň 2");
  lines.add("\x8Akol\xE1", "A\\", "b.txt", "Skříň 2");
  lines.add("\x8Akol\xE1", "B\\", "c.txt", "Skříň 2");
  lines.add("CD", "", "d.txt");
  const QStringList expected = {u8("Školá [Skříň 2] \\\\ A\\a.txt"), u8("Školá [Skříň 2] \\\\ A\\b.txt"),
                                u8("Školá [Skříň 2] \\\\ B\\c.txt"), "CD \\\\ d.txt"};
  for (int i = 0; i < lines.lineCount(); ++i) {
    QCOMPARE(lines.line(i), expected.at(i));
    QCOMPARE(lines.lineLength(i), expected.at(i).size());
    QVERIFY(lines.lineLengthBound(i) >= expected.at(i).size());
  }
  QCOMPARE(lines.lineCount(), int(expected.size()));
}

void HitLinesTest::collectorMakesLinesOrRows() {
  ui::HitCollector text(false);
  text.add("CD", "A\\", "[B]", "<DIR>", "1.1.2020", "d----");
  text.add("CD", "A\\B\\", "c.jpg", "12", "1.1.2020", " -a--");
  QCOMPARE(text.lineCount(), std::size_t(2));
  QCOMPARE(text.rowCount(), std::size_t(0));
  QCOMPARE(text.lines()->line(1), "CD \\\\ A\\B\\c.jpg");

  ui::HitCollector pictures(true);
  pictures.add("CD", "A\\", "[B]", "<DIR>", "1.1.2020", "d----");
  QCOMPARE(pictures.lineCount(), std::size_t(0));
  QCOMPARE(pictures.rowCount(), std::size_t(1));
  const ui::ListRow row = pictures.rows().row(0);
  QCOMPARE(row.caption, "CD");
  // The record's fields, then the location of the catalog's disc: none without a card.
  QCOMPARE(row.subItems, (std::vector<std::string>{"A\\", "[B]", "<DIR>", "1.1.2020", "d----", ""}));
  QVERIFY(!pictures.anyLocation());
}

QTEST_MAIN(HitLinesTest)
#include "hit_lines_test.moc"
