// Row order: the caption comparison shared by the shelf, the browse list and the search results.
#include "ui/controls/collation.h"

#include <QtTest>

#include <algorithm>
#include <random>

using ui::CaptionCollator;

class CollationTest : public QObject {
  Q_OBJECT

 private slots:
  void orderedPairs_data();
  void orderedPairs();
  void equalCaptionsCompareEqual();
  void sortedListing();
  void userLocaleFromEnvironment_data();
  void userLocaleFromEnvironment();
};

void CollationTest::orderedPairs_data() {
  QTest::addColumn<QByteArray>("locale");  // an ICU locale id; empty for the root order
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");

  // The parent row: a blank follows its bracket, so it leads the directory rows, and the
  // directory rows lead every file that begins with a letter or a digit.
  QTest::newRow("parent before directory") << QByteArray() << "[ .. ]" << "[A]";
  QTest::newRow("parent before [[a]]") << QByteArray() << "[ .. ]" << "[[a]]";
  QTest::newRow("parent before file") << QByteArray() << "[ .. ]" << "a.txt";
  QTest::newRow("directory before file") << QByteArray() << "[Z]" << "a";
  QTest::newRow("directory before digit file") << QByteArray() << "[Z]" << "1.txt";
  QTest::newRow("! before parent") << QByteArray() << "!a.txt" << "[ .. ]";
  QTest::newRow("( before parent") << QByteArray() << "(a).txt" << "[ .. ]";
  QTest::newRow("[x] before [x].txt") << QByteArray() << "[x]" << "[x].txt";
  // Letters without regard to case; case only between otherwise equal captions, lower first.
  QTest::newRow("a < B") << QByteArray() << "a" << "B";
  QTest::newRow("B < c") << QByteArray() << "B" << "c";
  QTest::newRow("Zeta after alpha") << QByteArray() << "alpha" << "Zeta";
  QTest::newRow("a < A tie") << QByteArray() << "a" << "A";
  QTest::newRow("ab < Ab tie") << QByteArray() << "ab" << "Ab";
  QTest::newRow("x.txt < X.txt tie") << QByteArray() << "x.txt" << "X.txt";
  QTest::newRow("case loses to letters") << QByteArray() << "Ab" << "ac";
  // Blanks and punctuation before digits, digits before letters.
  QTest::newRow("blank < digit") << QByteArray() << " x" << "1";
  QTest::newRow("underscore < digit") << QByteArray() << "_x" << "1";
  QTest::newRow("tilde < digit") << QByteArray() << "~x" << "1";
  QTest::newRow("digit < letter") << QByteArray() << "9" << "a";
  QTest::newRow("blank inside counts") << QByteArray() << "a b" << "ab";
  // Digits compare as characters, not as numbers.
  QTest::newRow("1 < 10") << QByteArray() << "1" << "10";
  QTest::newRow("10 < 2") << QByteArray() << "10" << "2";
  // A hyphen or an apostrophe counts only between captions otherwise equal.
  QTest::newRow("coop < co-op") << QByteArray() << "coop" << "co-op";
  QTest::newRow("co-op < cop") << QByteArray() << "co-op" << "cop";
  QTest::newRow("coop < co'op") << QByteArray() << "coop" << "co'op";
  QTest::newRow("co'op < cop") << QByteArray() << "co'op" << "cop";
  QTest::newRow("-z after a") << QByteArray() << "a" << "-z";
  QTest::newRow("case before hyphen") << QByteArray() << "co-op" << "Coop";
  // Czech letters in Czech order.
  QTest::newRow("cs c < č") << QByteArray("cs") << "c" << QString::fromUtf8("č");
  QTest::newRow("cs cz < č") << QByteArray("cs") << "cz" << QString::fromUtf8("č");
  QTest::newRow("cs č < d") << QByteArray("cs") << QString::fromUtf8("č") << "d";
  QTest::newRow("cs h < ch") << QByteArray("cs") << "h" << "ch";
  QTest::newRow("cs hrad < chata") << QByteArray("cs") << "hrad" << "chata";
  QTest::newRow("cs ch < i") << QByteArray("cs") << "ch" << "i";
  QTest::newRow("cs rz < ř") << QByteArray("cs") << "rz" << QString::fromUtf8("ř");
  QTest::newRow("cs ž after z") << QByteArray("cs") << "zz" << QString::fromUtf8("ž");
  QTest::newRow("cs cas < Čas") << QByteArray("cs") << "cas" << QString::fromUtf8("Čas");
  QTest::newRow("cs parent before Č") << QByteArray("cs") << "[ .. ]" << QString::fromUtf8("[Čas]");
  // Outside Czech, ch is two letters.
  QTest::newRow("root ch < h") << QByteArray() << "ch" << "h";
}

void CollationTest::orderedPairs() {
  QFETCH(QByteArray, locale);
  QFETCH(QString, before);
  QFETCH(QString, after);
  const CaptionCollator collator(locale.constData());
  QVERIFY2(collator.compare(before, after) < 0, qPrintable(before + " < " + after));
  QVERIFY2(collator.compare(after, before) > 0, qPrintable(after + " > " + before));
  QVERIFY(collator.sortKey(before) < collator.sortKey(after));
}

void CollationTest::equalCaptionsCompareEqual() {
  const CaptionCollator collator("");
  for (const QString &caption : {QString(), QStringLiteral("[ .. ]"), QStringLiteral("co-op"),
                                QString::fromUtf8("Žluťoučký kůň")}) {
    QCOMPARE(collator.compare(caption, caption), 0);
    QCOMPARE(collator.sortKey(caption), collator.sortKey(caption));
  }
}

// A listing sorted through the keys, from a shuffled start, comes out in one order only.
void CollationTest::sortedListing() {
  const QStringList expected = {"!a.txt",  "(b).txt", "[ .. ]", "[[a]]", "[DATA]", "[foto]",
                                "[x].txt", "1.txt",   "10.txt", "2.txt", "a.txt",  "A.txt",
                                "b.txt",   "coop",    "co-op",  "cop",   "Zeta"};
  QStringList shuffled = expected;
  std::mt19937 random(1234);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  const CaptionCollator &collator = ui::captionCollator();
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
  QTest::newRow("LANG") << QByteArray() << QByteArray() << QByteArray("cs_CZ.ISO-8859-2@x") << true;
  QTest::newRow("LC_ALL wins") << QByteArray("en_US.UTF-8") << QByteArray("cs_CZ.UTF-8") << QByteArray() << false;
  QTest::newRow("C") << QByteArray("C") << QByteArray() << QByteArray("cs_CZ.UTF-8") << false;
  QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << false;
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
    if (values[i].isEmpty()) qunsetenv(names[i]);
    else qputenv(names[i], values[i]);
  }
  const CaptionCollator collator;
  for (int i = 0; i < 3; ++i) {
    if (saved[i].isEmpty()) qunsetenv(names[i]);
    else qputenv(names[i], saved[i]);
  }
  QCOMPARE(collator.compare("h", "ch") < 0, czech);
}

QTEST_APPLESS_MAIN(CollationTest)
#include "collation_test.moc"
