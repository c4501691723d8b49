// The disc card: written and read back, kept line for line by a rewrite, damaged cards read as
// far as they go with a message naming the line, and a volume known by its card.
#include "catalog/disc_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "platform/file_ops.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

namespace key = catalog::card_key;

// A case's words as a test name.
std::string caseName(const char *what) {
  // The result is used as a parameterized test's name, where googletest takes only ASCII letters,
  // digits and underscores. Each other byte becomes one underscore, so "line without =" gives
  // "line_without__". Two cases of one suite whose texts differ only in such bytes would get the
  // same name.
  std::string name;
  // isalnum is undefined for a negative argument other than EOF, and char may be signed, hence the
  // cast.
  for (const char c : std::string(what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

catalog::DiscFacts sampleFacts() {
  catalog::DiscFacts f;
  f.label = "ZÁLOHA_2026";
  f.uuid = "3f1c0a2e-9d4b-4c55-8e0f-1a2b3c4d5e6f";
  f.fsType = "ext4";
  f.model = "Samsung SSD";
  f.serial = "S1234";
  f.capacity = 1000000000;
  f.freeBytes = 250000;
  f.scanned = 1799097525;  // 2027-01-04T21:18:45Z
  f.scanMilliseconds = 12345;
  f.source = "/media/z\x9A\xE1loha";  // Windows-1250 bytes, not UTF-8
  f.programVersion = "1.4.0";
  return f;
}

TEST(DiscCardTest, FactsComeBackAsWritten) {
  catalog::DiscCard card;
  card.setFacts(sampleFacts());
  const std::string text = card.text();
  EXPECT_TRUE(text.starts_with("diskarta-card=1\n"));
  // The searches include the line end on both sides, so a whole line must match, not a part of a
  // longer one. The first line has no line end before it and is checked with starts_with instead.
  // 12345 ms appear as seconds with three decimals, and each byte that is not UTF-8 as a
  // backslash, an x and two hex digits.
  EXPECT_NE(text.find("\nscanned=2027-01-04T21:18:45Z\n"), std::string::npos);
  EXPECT_NE(text.find("\nscan-seconds=12.345\n"), std::string::npos);
  EXPECT_NE(text.find("\nsource=/media/z\\x9A\\xE1loha\n"), std::string::npos);
  EXPECT_NE(text.find("\nlabel=ZÁLOHA_2026\n"), std::string::npos);

  const auto reading = catalog::DiscCard::parse(text);
  EXPECT_TRUE(reading.problems.empty());
  const catalog::DiscFacts f = reading.card.facts();
  const catalog::DiscFacts want = sampleFacts();
  EXPECT_EQ(f.label, want.label);
  EXPECT_EQ(f.uuid, want.uuid);
  EXPECT_EQ(f.capacity, want.capacity);
  EXPECT_EQ(f.freeBytes, want.freeBytes);
  EXPECT_EQ(f.scanned, want.scanned);
  EXPECT_EQ(f.scanMilliseconds, want.scanMilliseconds);
  EXPECT_EQ(f.source, want.source);
  // Writing the parsed card again gives the same bytes, which also covers the lines of the facts
  // not compared above, such as the model and the serial.
  EXPECT_EQ(reading.card.text(), text);
}

TEST(DiscCardTest, UserValuesWithLineEndsAndBackslashesComeBack) {
  catalog::DiscCard card;
  // A value takes one line of the card, so a line end inside it has to be escaped, and the
  // backslash too, or the reader could not tell an escape from typed text. The \r stands last on
  // purpose: written raw, it would be read as half of an editor's \r\n and dropped.
  card.set(key::kNote, "první\ndruhý \\ konec\r");
  const auto reading = catalog::DiscCard::parse(card.text());
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(reading.card.value(key::kNote), "první\ndruhý \\ konec\r");
}

TEST(DiscCardTest, NewFactsKeepTheUsersFieldsCommentsAndUnknownKeysInTheirPlaces) {
  const std::string edited =
      "diskarta-card=1\n"
      "# moje poznámka\n"
      "location=Krabice 3\n"
      "label=STARY\n"
      "barva=modrá\n"
      "lent-to=Petr\n"
      "\n"
      "later-key=x=y\n";
  auto reading = catalog::DiscCard::parse(edited);
  ASSERT_TRUE(reading.problems.empty());
  reading.card.setFacts(sampleFacts());
  const std::string text = reading.card.text();
  // Gives the offset of a whole line, or npos when it is absent. As npos is the largest size_t, a
  // comparison below fails when its left line is missing.
  const auto at = [&](std::string_view line) { return text.find("\n" + std::string(line) + "\n"); };
  EXPECT_NE(at("# moje poznámka"), std::string::npos);
  EXPECT_LT(at("location=Krabice 3"), at("label=ZÁLOHA_2026"));  // where it stood
  EXPECT_LT(at("label=ZÁLOHA_2026"), at("uuid=3f1c0a2e-9d4b-4c55-8e0f-1a2b3c4d5e6f"));
  EXPECT_LT(at("program=1.4.0"), at("barva=modrá"));  // new keys after the nearest earlier one
  EXPECT_LT(at("barva=modrá"), at("lent-to=Petr"));
  EXPECT_LT(at("lent-to=Petr"), at("later-key=x=y"));
  // The old label is replaced where it stood, not kept beside the new one.
  EXPECT_EQ(text.find("STARY"), std::string::npos);
  const auto again = catalog::DiscCard::parse(text);
  // A line is split at its first "=", so the value may hold others. A key the program does not
  // know can still be asked for by its name.
  EXPECT_EQ(again.card.value("later-key"), "x=y");
  EXPECT_EQ(again.card.value(key::kLocation), "Krabice 3");
}

struct DamagedCard {
  // Becomes the test's name through caseName and marks the failure messages.
  const char *what;
  std::string text;
  std::string problem;  // the start of the one message
  std::string key;      // a key still read after the damage
  std::string value;
  bool staysDamaged = false;  // a rewrite keeps the damage, as a later version's card
};

class DamagedCardTest : public ::testing::TestWithParam<DamagedCard> {};

TEST_P(DamagedCardTest, IsReadAsFarAsItGoesAndNamesTheLine) {
  const DamagedCard &c = GetParam();
  const auto reading = catalog::DiscCard::parse(c.text);
  // An ASSERT, because the next check indexes the first problem.
  ASSERT_EQ(reading.problems.size(), 1u) << c.what;
  EXPECT_TRUE(reading.problems[0].starts_with(c.problem)) << c.what << ": " << reading.problems[0];
  EXPECT_EQ(reading.card.value(c.key), c.value) << c.what;
  // A rewrite keeps every byte the person typed, and reads without a problem.
  const auto rewritten = catalog::DiscCard::parse(reading.card.text());
  // The two sides are equal when a repaired card reads without problems, or when a card that stays
  // damaged still reports one. For the empty card this means that the rewrite supplies the version
  // line.
  EXPECT_EQ(rewritten.problems.empty(), !c.staysDamaged) << c.what;
  EXPECT_EQ(rewritten.card.value(c.key), c.value) << c.what;
}

// Card lines are counted from 1. Of a key given twice the first value holds, so location is A and
// not B. In the Windows-1250 row the bytes F8 ED F2 are read as "říň" and come back in UTF-8. The
// empty card expects "" because a key that is absent reads as an empty value.
INSTANTIATE_TEST_SUITE_P(
    Cards, DamagedCardTest,
    ::testing::Values(
        DamagedCard{"cut off", "diskarta-card=1\nlocation=Krabice\nnote=nedopsan", "řádek 3: karta je useknutá",
                    "location", "Krabice"},
        DamagedCard{"line without =", "diskarta-card=1\nKrabice 3 u okna\nlent-to=Petr\n", "řádek 2: chybí „=“",
                    "lent-to", "Petr"},
        DamagedCard{"no key", "diskarta-card=1\n=Petr\nnote=x\n", "řádek 2: chybí klíč", "note", "x"},
        DamagedCard{"Windows-1250 value", "diskarta-card=1\nlocation=Sk\xF8\xED\xF2\n",
                    "řádek 2: text není v UTF-8", "location", "Skříň"},
        DamagedCard{"key twice", "diskarta-card=1\nlocation=A\nlocation=B\n", "řádek 3: klíč „location“ podruhé",
                    "location", "A"},
        DamagedCard{"no version line", "location=A\n", "řádek 1: chybí řádek „diskarta-card=1“", "location", "A"},
        DamagedCard{"later version", "diskarta-card=7\nlocation=A\n", "řádek 1: neznámá verze", "location", "A", true},
        DamagedCard{"empty", "", "řádek 1: karta je prázdná", "location", ""},
        DamagedCard{"bytes of no code page", "diskarta-card=1\nnote=\x01\xFF\n", "řádek 2: text není v UTF-8",
                    "diskarta-card", "1"}),
    [](const auto &info) { return caseName(info.param.what); });

TEST(DiscCardTest, EditorLineEndsAreRead) {
  // The \r belongs to the line end: the value is "A", not "A\r".
  const auto reading = catalog::DiscCard::parse("diskarta-card=1\r\nlocation=A\r\n");
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(reading.card.value(key::kLocation), "A");
}

TEST(DiscCardFileTest, MissingCardIsNewAndUnreadableOneIsAMessage) {
  fixture::TempDir dir;
  // A card that does not exist is no problem, only exists tells it; a caller that looks at the
  // problems alone cannot tell it from a sound card.
  const auto missing = catalog::readDiscCard(dir / "K.cd.card");
  EXPECT_FALSE(missing.exists);
  EXPECT_TRUE(missing.problems.empty());

  testsupport::writeFile(dir / "K.cd.card", "diskarta-card=1\nlocation\n");
  const auto damaged = catalog::readDiscCard(dir / "K.cd.card");
  ASSERT_EQ(damaged.problems.size(), 1u);
  // Here the message must name the file as well as the line, so both are searched for anywhere in
  // it.
  EXPECT_NE(damaged.problems[0].find("K.cd.card"), std::string::npos);
  EXPECT_NE(damaged.problems[0].find("řádek 2"), std::string::npos);
}

TEST(DiscCardFileTest, TravelsWithItsCatalogAndIsNeverOnTheShelf) {
  EXPECT_EQ(catalog::discCardFileFor("dir/K"), "dir/K.cd.card");
  // The card and its .bak count as belonging to the catalog K, yet the card itself must not pass
  // for a catalog, although its name contains ".cd".
  EXPECT_TRUE(catalog::isCatalogFamilyFileName("K.cd.card"));
  EXPECT_TRUE(catalog::isCatalogFamilyFileName("K.cd.card.bak"));
  EXPECT_FALSE(catalog::isCatalogFileName("K.cd.card"));
}

TEST(DiscCardFileTest, WrittenThroughAReplacement) {
  fixture::TempDir dir;
  catalog::DiscCard card;
  card.set(key::kLocation, "Skříň");
  platform::FileReplacement file(dir / "K.cd.card");
  catalog::writeDiscCard(file, card);
  file.commit();
  // Read back by the target's path, and only after commit().
  EXPECT_EQ(catalog::readDiscCard(dir / "K.cd.card").card.value(key::kLocation), "Skříň");
}

struct VolumeCase {
  const char *what;
  // Text as it stands in the card, so that a row can leave a field empty, which means not known.
  std::string cardUuid, cardLabel, cardCapacity;
  catalog::VolumeIdentity volume;
  bool matches;
};

class CardMatchTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(CardMatchTest, KnowsTheVolumeByUuidElseByLabelAndCapacity) {
  const VolumeCase &c = GetParam();
  catalog::DiscCard card;
  card.set(key::kUuid, c.cardUuid);
  card.set(key::kLabel, c.cardLabel);
  card.set(key::kCapacity, c.cardCapacity);
  // Two known UUIDs decide alone. If either is empty, the label and the capacity must both agree,
  // and neither may be unknown.
  EXPECT_EQ(catalog::cardMatchesVolume(card, c.volume), c.matches) << c.what;
}

// A catalog of a folder below a volume's root is not the catalog of the disc, whatever its UUID.
TEST(CardMatch, AFolderOfAVolumeIsNotItsDisc) {
  catalog::DiscCard card;
  card.set(key::kUuid, "ab-cd");
  card.set(key::kFolder, "home/jana/Fotky");
  // The volume has no label and no capacity here, so only the UUID could match; the folder alone
  // turns the answer to false, and emptying it below turns it to true.
  EXPECT_FALSE(catalog::cardMatchesVolume(card, {"ab-cd", "", std::nullopt}));
  card.set(key::kFolder, "");
  EXPECT_TRUE(catalog::cardMatchesVolume(card, {"ab-cd", "", std::nullopt}));
}

// The first row matches by UUID regardless of letter case, although label and capacity (10 and 99)
// differ; the second fails on the UUID although both of those agree. In the last row two empty
// labels do not count as equal, even with capacity 10 on both sides.
INSTANTIATE_TEST_SUITE_P(
    Volumes, CardMatchTest,
    ::testing::Values(VolumeCase{"same uuid", "ab-cd", "X", "10", {"AB-CD", "Y", 99}, true},
                      VolumeCase{"other uuid same label", "ab-cd", "X", "10", {"ab-ce", "X", 10}, false},
                      VolumeCase{"no uuid on the volume", "ab-cd", "X", "10", {"", "X", 10}, true},
                      VolumeCase{"no uuid on the card", "", "X", "10", {"ab", "X", 10}, true},
                      VolumeCase{"label, other capacity", "", "X", "10", {"", "X", 11}, false},
                      VolumeCase{"label, capacity unknown", "", "X", "", {"", "X", 10}, false},
                      VolumeCase{"no label", "", "", "10", {"", "", 10}, false}),
    [](const auto &info) { return caseName(info.param.what); });

TEST(CardMatchTest, OtherVolumeOnlyWhenBothUuidsAreKnownAndDiffer) {
  catalog::DiscCard card;
  // With a UUID missing on either side the answer is false, so this is not the opposite of
  // cardMatchesVolume: for a card without any fields both are false.
  EXPECT_FALSE(catalog::cardNamesOtherVolume(card, "ab"));
  card.set(key::kUuid, "ab");
  EXPECT_FALSE(catalog::cardNamesOtherVolume(card, ""));
  EXPECT_FALSE(catalog::cardNamesOtherVolume(card, "AB"));
  EXPECT_TRUE(catalog::cardNamesOtherVolume(card, "ac"));
}

}  // namespace
