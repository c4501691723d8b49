// Row order: the caption comparison shared by the shelf, the browse list and the search results.
#include "ui/controls/collation.h"

#include <QtTest>

#include <algorithm>
#include <random>

using ui::CaptionCollator;

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// Each character of `characters`, followed by the same letter: "!x", "\"x", ...
QStringList eachFollowedBy(const QString &characters, const QString &letter) {
  // The loop takes one UTF-16 unit at a time, so `characters` must hold no character outside the
  // basic plane: its two halves would become two captions.
  QStringList captions;
  for (const QChar c : characters) captions << QString(c) + letter;
  return captions;
}

// The letters of the Czech alphabet in order; ch is one letter after h.
QStringList czechLetters() {
  // "cH" is left out on purpose: it is not the letter ch but c followed by H, and has a row of its
  // own below. The split is on single blanks, so two blanks in a row would add an empty letter.
  return u("a A á Á b B c C č Č d D ď Ď e E é É ě Ě f F g G h H ch Ch CH i I í Í j J k K l L m M n N "
           "ň Ň o O ó Ó p P q Q r R ř Ř s S š Š t T ť Ť u U ú Ú ů Ů v V w W x X y Y ý Ý z Z ž Ž")
      .split(' ');
}

}  // namespace

class CollationTest : public QObject {
  Q_OBJECT

 private slots:
  void ascendingChains_data();
  void ascendingChains();
  void equalCaptions_data();
  void equalCaptions();
  void keysAppendToOneBuffer();
  void sortedListing();
  void userLocaleFromEnvironment_data();
  void userLocaleFromEnvironment();
};

// Each row lists captions in ascending order; every earlier caption must sort before every later
// one, in the comparison and in the keys.
void CollationTest::ascendingChains_data() {
  QTest::addColumn<QByteArray>("locale");  // a locale name; empty for one that names no language
  QTest::addColumn<QStringList>("chain");

  // Hyphen and apostrophe are missing here because they have no place in this order: they count on
  // ties, which later rows cover. The "x" after each character keeps the captions the same but for
  // their beginning, so that alone decides.
  const QString punctuation = u(" \u00A0\t!\"#$%&()*,./:;?@[\\]^_`{|}~+<=>");
  QStringList characters = eachFollowedBy(punctuation, "x");
  characters << eachFollowedBy("0123456789", "x");
  // The letter ch becomes "chx", which must come after "Hx" and before "ix", although it begins
  // with c.
  for (const QString &letter : czechLetters()) characters << letter + "x";
  QTest::newRow("characters, cs") << QByteArray("cs_CZ") << characters;
  // C, C.UTF-8 and POSIX name no language, and the collator must then order as for Czech, so the
  // same chain serves all four names.
  QTest::newRow("characters, C") << QByteArray("C") << characters;
  QTest::newRow("characters, C.UTF-8") << QByteArray("C.UTF-8") << characters;
  QTest::newRow("characters, POSIX") << QByteArray("POSIX") << characters;
  // As c and H, "cH" comes before "cx" because h precedes x. Taken for the letter ch it would land
  // after "hz", next to "chx".
  QTest::newRow("cH is c and H") << QByteArray("C") << QStringList{"cH", "cx", "Cx", "cz", u("čx"), "hz", "chx", "ix"};

  // Without their hyphens and apostrophes these are all the letter a. The marks decide before case
  // does, so "A" comes last, even after "--a".
  QTest::newRow("hyphen and apostrophe on ties")
      << QByteArray() << QStringList{"a", "a'", "a-", "'a", "-a", "--a", "A"};
  QTest::newRow("inside a word") << QByteArray() << QStringList{"ab", "a'b", "a-b"};
  // A blank is a real character and sorts before letters, so "co op" leads. "coop" and "co-op"
  // have the same letters and the hyphen breaks the tie, while the additional s of "coop's"
  // outweighs it.
  QTest::newRow("co-op") << QByteArray() << QStringList{"co op", "coop", "co-op", "coop's"};
  QTest::newRow("punctuation inside names")
      << QByteArray() << QStringList{"a b", "a!", "a(", "a.b", "A.TXT", "a_b", "ab"};
  QTest::newRow("index") << QByteArray() << QStringList{"index.htm", "index_old.html"};
  // The hexadecimal escape ends at the x, which is no hexadecimal digit, so the third caption is
  // DEL followed by x.
  QTest::newRow("BEL and DEL on ties") << QByteArray() << QStringList{"x", "\ax", "\x7Fx", "y"};
  // Digits are compared one by one and not as numbers: "file10" precedes "file2" because 1 comes
  // before 2.
  QTest::newRow("digits as characters") << QByteArray() << QStringList{"file02", "file1", "file10", "file2"};
  QTest::newRow("accents on ties") << QByteArray() << QStringList{"a", u("ä"), u("á"), u("Á"), "b"};
  QTest::newRow("ö before ô") << QByteArray() << QStringList{u("ö"), u("ô")};
  QTest::newRow("ü Ú Ů") << QByteArray() << QStringList{u("ü"), u("Ú"), u("Ů")};

  // The browse list: "[ .. ]" leads the directory rows, which lead every file that begins with a
  // letter, a digit, or punctuation that sorts after "["; "!", "#", "$", "%", "&" and "@" lead.
  QTest::newRow("browse listing") << QByteArray()
                                  << QStringList{"!a.txt", "#a",    "$a",       "%a",     "&a",     "(b).txt", "@a",
                                                 "[ .. ]", "[[a]]", u("[Čas]"), "[DATA]", "[foto]", "[x].txt", "_setup",
                                                 "~x",     "1.txt", "10.txt",   "2.txt",  "a.txt",  "A.txt",   "b.txt",
                                                 "hrad",   "chata", "i",        "Zeta",   u("Žluť")};
  // In the last pair the ninth character decides, a blank against a 2. The accent and the capital
  // letter would count only if the letters were otherwise the same.
  QTest::newRow("shelf") << QByteArray()
                         << QStringList{"", " cd", "Archiv", u("Čtení"), "Dovolená 2003", "dovolena2003"};
  // Another language keeps its own letters: in English ch is c and h, č a c with an accent.
  QTest::newRow("en ch") << QByteArray("en_US.UTF-8") << QStringList{"#a", "[ .. ]", "_a", "cha", u("čha"), "cz", "h"};
  QTest::newRow("en punctuation") << QByteArray("en_US.UTF-8")
                                  << QStringList{"a b", "a!", "a(", "a.b", "A.TXT", "a_b", "ab", "a'b", "a-b"};
}

void CollationTest::ascendingChains() {
  QFETCH(QByteArray, locale);
  QFETCH(QStringList, chain);
  const CaptionCollator collator(locale.constData());
  // All pairs are compared, not just neighbours: a chain of four captions gives six pairs. An
  // order that holds from one caption to the next but breaks further apart fails here.
  for (qsizetype i = 0; i < chain.size(); ++i) {
    for (qsizetype j = i + 1; j < chain.size(); ++j) {
      // One call with both captions fills the two places in a single pass, so a percent sign
      // inside a caption is not taken for a place to fill.
      const QString pair = QString("\"%1\" < \"%2\"").arg(chain[i], chain[j]);
      QVERIFY2(collator.compare(chain[i], chain[j]) < 0, qPrintable(pair));
      // The reverse comparison must agree, as a sort may ask for a pair either way round.
      QVERIFY2(collator.compare(chain[j], chain[i]) > 0, qPrintable(pair));
      QVERIFY2(collator.sortKey(chain[i]) < collator.sortKey(chain[j]), qPrintable(pair));
    }
  }
}

void CollationTest::equalCaptions_data() {
  QTest::addColumn<QString>("a");
  QTest::addColumn<QString>("b");
  QTest::newRow("itself") << u("Žluťoučký kůň") << u("Žluťoučký kůň");
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("co-op") << "co-op"
                         << "co-op";
  // The escape takes exactly four digits, so the c after it is a letter. Unlike a plain hyphen,
  // the soft hyphen must not even break a tie.
  QTest::newRow("soft hyphen ignored") << u("ab\u00ADc") << "abc";
  // The soft hyphen must not count as a position either: the hyphen after it has to weigh the same
  // as in "a-b".
  QTest::newRow("soft hyphen before a hyphen") << u("a\u00AD-b") << "a-b";
}

void CollationTest::equalCaptions() {
  QFETCH(QString, a);
  QFETCH(QString, b);
  const CaptionCollator collator("cs_CZ");
  QCOMPARE(collator.compare(a, b), 0);
  QCOMPARE(collator.sortKey(a), collator.sortKey(b));
}

// Keys appended one after the other into one buffer are the same bytes as keys made alone.
void CollationTest::keysAppendToOneBuffer() {
  const CaptionCollator &collator = ui::captionCollator();
  const QStringList captions = {"[ .. ]", u("Příliš žluťoučký kůň úpěl ďábelské ódy.txt"), "co-op", "", "x"};
  std::string keys;
  std::vector<size_t> ends;
  for (const QString &caption : captions) {
    // The call adds to what the buffer holds, so the end of each key is noted at once. Key i then
    // runs from the end of the key before it, or from 0, up to ends[i].
    collator.appendSortKey(caption, keys);
    ends.push_back(keys.size());
  }
  size_t begin = 0;
  for (qsizetype i = 0; i < captions.size(); ++i) {
    const QByteArray alone = collator.sortKey(captions[i]);
    QCOMPARE(QByteArray(keys.data() + begin, qsizetype(ends[size_t(i)] - begin)), alone);
    begin = ends[size_t(i)];
  }
}

// A listing sorted through the keys, from a shuffled start, comes out in one order only.
void CollationTest::sortedListing() {
  const QStringList expected = {"!a.txt",  "(b).txt", "[ .. ]", "[[a]]", "[DATA]", "[foto]",
                                "[x].txt", "1.txt",   "10.txt", "2.txt", "a.txt",  "A.txt",
                                "b.txt",   "coop",    "co-op",  "cop",   "Zeta"};
  QStringList shuffled = expected;
  // The fixed seed makes each run of the same build start from the same shuffle, so a failure can
  // be repeated.
  std::mt19937 random(1234);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  const CaptionCollator &collator = ui::captionCollator();
  // A stable sort leaves captions with equal keys in their shuffled order, so keys that wrongly
  // came out equal can show up as a wrong listing.
  std::stable_sort(shuffled.begin(), shuffled.end(),
                   [&](const QString &a, const QString &b) { return collator.sortKey(a) < collator.sortKey(b); });
  QCOMPARE(shuffled, expected);
}

void CollationTest::userLocaleFromEnvironment_data() {
  QTest::addColumn<QByteArray>("lcAll");
  QTest::addColumn<QByteArray>("lcCollate");
  QTest::addColumn<QByteArray>("lang");
  QTest::addColumn<bool>("czech");
  QTest::newRow("LC_ALL") << QByteArray("cs_CZ.UTF-8") << QByteArray() << QByteArray("en_US.UTF-8") << true;
  QTest::newRow("LC_COLLATE") << QByteArray() << QByteArray("cs_CZ.UTF-8") << QByteArray("en_US.UTF-8") << true;
  // The character set and the modifier after the language must not keep Czech from being
  // recognised.
  QTest::newRow("LANG") << QByteArray() << QByteArray() << QByteArray("cs_CZ.ISO-8859-2@x") << true;
  QTest::newRow("LC_ALL wins") << QByteArray("en_US.UTF-8") << QByteArray("cs_CZ.UTF-8") << QByteArray() << false;
  QTest::newRow("English") << QByteArray() << QByteArray() << QByteArray("en_GB.UTF-8") << false;
  // LC_ALL decides even when it names no language: the result is the Czech order, and the English
  // in LANG is not consulted.
  QTest::newRow("C names no language") << QByteArray("C") << QByteArray() << QByteArray("en_US.UTF-8") << true;
  QTest::newRow("C.UTF-8") << QByteArray() << QByteArray() << QByteArray("C.UTF-8") << true;
  QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << true;
}

void CollationTest::userLocaleFromEnvironment() {
  QFETCH(QByteArray, lcAll);
  QFETCH(QByteArray, lcCollate);
  QFETCH(QByteArray, lang);
  QFETCH(bool, czech);
  const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_COLLATE"), qgetenv("LANG")};
  const char *names[] = {"LC_ALL", "LC_COLLATE", "LANG"};
  const QByteArray values[] = {lcAll, lcCollate, lang};
  for (int i = 0; i < 3; ++i) {
    // An empty cell in a row means that the variable is absent, not that it is set to nothing.
    if (values[i].isEmpty())
      qunsetenv(names[i]);
    else
      qputenv(names[i], values[i]);
  }
  // The collator must be made while the variables hold the row's values. It is used after they are
  // restored, so it has to settle its language when constructed.
  const CaptionCollator collator;
  // The restoring comes before the check because a failed QCOMPARE returns at once and would leave
  // the changed environment to the rows that follow.
  for (int i = 0; i < 3; ++i) {
    if (saved[i].isEmpty())
      qunsetenv(names[i]);
    else
      qputenv(names[i], saved[i]);
  }
  // In Czech ch is a letter after h, so "h" comes first; in English "ch" begins with c and
  // precedes it.
  QCOMPARE(collator.compare("h", "ch") < 0, czech);
}

QTEST_APPLESS_MAIN(CollationTest)
#include "collation_test.moc"
