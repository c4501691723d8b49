// Names are bytes: shown as UTF-8 when they are valid UTF-8, else as Windows-1250.
#include "ui/controls/text_codec.h"

#include <QtTest>

#include <random>
#include <string>
#include <vector>

class TextCodecTest : public QObject {
  Q_OBJECT

 private slots:
  void decodeForDisplay_data();
  void decodeForDisplay();
  void anyBytesDecodeOneCharacterPerByteUnlessUtf8();
  void typedTextBecomesUtf8();
  void decodePathForDisplay_data();
  void decodePathForDisplay();
  void pathsToldOneAfterAnotherHaveTheirOwnLengths();
};

namespace {
std::string bytes(const QByteArray &array) { return std::string(array.constData(), size_t(array.size())); }
}  // namespace

void TextCodecTest::decodeForDisplay_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QString>("shown");
  QTest::newRow("ascii") << QByteArray("[ .. ]") << "[ .. ]";
  QTest::newRow("empty") << QByteArray() << QString();
  QTest::newRow("utf-8") << QByteArray("\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88")
                         << QString::fromUtf8("Žluťoučký kůň");
  // The same name as a catalog written on Windows holds it.
  QTest::newRow("windows-1250") << QByteArray("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2") << QString::fromUtf8("Žluťoučký kůň");
  QTest::newRow("windows-1250 š ě ř") << QByteArray("\x9A\xEC\xF8.txt") << QString::fromUtf8("šěř.txt");
  // Bytes that are not UTF-8, although they start like it, are Windows-1250 as a whole.
  QTest::newRow("cut sequence at the end") << QByteArray("caf\xC3") << QString::fromUtf8("cafĂ");
  QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QString::fromUtf8("ŔŻ");
  QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QString::fromUtf8("í\u00A0€");
  QTest::newRow("mixed utf-8 and 1250") << QByteArray("\xC3\xA1\xE1") << QString::fromUtf8("Ăˇá");
  QTest::newRow("embedded NUL") << QByteArray("a\0b", 3) << QString(QStringLiteral("a") + QChar(0) + "b");
}

void TextCodecTest::decodeForDisplay() {
  QFETCH(QByteArray, input);
  QFETCH(QString, shown);
  QCOMPARE(ui::decodeForDisplay(bytes(input)), shown);
}

// Every byte string decodes without a crash; when it is not UTF-8 each byte is one character,
// so a name never loses or gains characters on the screen.
void TextCodecTest::anyBytesDecodeOneCharacterPerByteUnlessUtf8() {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, char(byte));
    QCOMPARE(ui::decodeForDisplay(one).size(), 1);
  }
  std::mt19937 random(1250);
  std::uniform_int_distribution<int> byteValue(0, 255), length(1, 40);
  for (int i = 0; i < 5000; ++i) {
    std::string name(size_t(length(random)), '\0');
    for (char &c : name) c = char(byteValue(random));
    const QString shown = ui::decodeForDisplay(name);
    const bool utf8 = QString::fromUtf8(name.data(), qsizetype(name.size())).toUtf8() ==
                      QByteArray(name.data(), qsizetype(name.size()));
    if (!utf8) QCOMPARE(shown.size(), qsizetype(name.size()));
  }
}

void TextCodecTest::typedTextBecomesUtf8() {
  const QString typed = QString::fromUtf8("Žluťoučký kůň");
  QCOMPARE(ui::encodeTyped(typed), std::string("\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88"));
  QCOMPARE(ui::decodeForDisplay(ui::encodeTyped(typed)), typed);
  QCOMPARE(ui::encodeTyped(QString()), std::string());
}

// Each name of a path is read by the rule on its own: a path that mixes the two encodings
// shows every name right.
void TextCodecTest::decodePathForDisplay_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<char>("separator");
  QTest::newRow("root") << QByteArray() << QString() << '\\';
  QTest::newRow("ascii") << QByteArray("DATA\\FOTO\\") << "DATA\\FOTO\\" << '\\';
  QTest::newRow("utf-8 then 1250") << QByteArray("\xC5\xBD\xC4\x8F\xC3\xA1r backup\\P\xF8ihl\xE1\x9Aky\\")
                                   << QString::fromUtf8("Žďár backup\\Přihlášky\\") << '\\';
  QTest::newRow("1250 then utf-8") << QByteArray("\x8Elu\x9Dou\xE8k\xFD\\k\xC5\xAF\xC5\x88.txt")
                                   << QString::fromUtf8("Žluťoučký\\kůň.txt") << '\\';
  QTest::newRow("hit line") << QByteArray("CD1 \\\\ \xC5\xBD\xC4\x8F\xC3\xA1r\\k\xF9\xF2.txt")
                            << QString::fromUtf8("CD1 \\\\ Žďár\\kůň.txt") << '\\';
  QTest::newRow("a name alone") << QByteArray("\x8Elu\x9D") << QString::fromUtf8("Žluť") << '\\';
  // The disc being read names its directories with slashes.
  QTest::newRow("disc path") << QByteArray("/media/\xC5\xBD\xC4\x8F\xC3\xA1r/P\xF8ihl\xE1\x9Aky")
                             << QString::fromUtf8("/media/Žďár/Přihlášky") << '/';
}

void TextCodecTest::decodePathForDisplay() {
  QFETCH(QByteArray, input);
  QFETCH(QString, shown);
  QFETCH(char, separator);
  QCOMPARE(ui::decodePathForDisplay(bytes(input), separator), shown);
}

// Paths as a search meets them: one name more or fewer than the one before, or a sibling; some
// share only part of a name, a name may be empty, start with a byte order mark (dropped only where
// a name begins) or hold a UTF-8 character that a neighbour's name begins.
void TextCodecTest::pathsToldOneAfterAnotherHaveTheirOwnLengths() {
  std::mt19937 random(29);
  const std::vector<std::string> pieces = {"a",        "Z",  " ",        "\\",       "\xC5\xBE", "\xC5",
                                           "\xBE",     "\x9E", "\xE8",    "\xEF\xBB\xBF", "\xF0\x9F\x98\x80", "\x80"};
  const auto randomName = [&] {
    std::string name;
    for (std::size_t i = random() % 5; i > 0; --i) name += pieces[random() % pieces.size()];
    return name;
  };
  std::vector<std::string> names;
  ui::PathLengths lengths;
  for (int step = 0; step < 20000; ++step) {
    const unsigned move = random() % 4;
    if (move == 0 && !names.empty()) names.pop_back();
    if (move == 1 && !names.empty()) names.back() = randomName();
    if (move == 2 && !names.empty()) names.back() += pieces[random() % pieces.size()];
    if (move == 3 || names.empty()) names.push_back(randomName());
    std::string path;
    for (const std::string &name : names) path += name + '\\';
    if (step % 3 == 0) path += randomName();  // a name after the last separator
    QCOMPARE(lengths.next(path), ui::decodedPathLength(path));
  }
}

QTEST_APPLESS_MAIN(TextCodecTest)
#include "text_codec_test.moc"
