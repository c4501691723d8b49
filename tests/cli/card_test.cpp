// card and which: the disc card printed and its user's fields changed from the command line, and
// the catalog whose card knows the volume a folder lies on.
#include <gtest/gtest.h>

#include "catalog/disc_card.h"
#include "platform/file_ops.h"
#include "platform/volume_facts.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::runCli;

// Runs the card and which commands on a folder of two catalogs and checks the exit status, both
// outputs and the card files left behind. SetUp writes the catalogs without cards, so a test that
// needs a card writes its own first. cli() puts the folder in front of the command, and card()
// reads the file raw, so line order, comments and unknown keys can be compared exactly. The folder
// belongs to the fixture, which is built anew for each test, so no card reaches the next one.
class CardCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::writeCatalog(m_dir / "Alfa.cd", {"popis", "Jiří", ""});
    testsupport::writeCatalog(m_dir / "Beta.cd", {"b", "", ""});
  }
  testsupport::CliResult cli(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"-C", m_dir.path()});
    return runCli(arguments);
  }
  std::string card(const std::string &name) const { return testsupport::readFile(m_dir / (name + ".cd.card")); }
  fixture::TempDir m_dir;
};

TEST_F(CardCommandTest, SetChangesTheUsersFieldsAndKeepsEveryOtherLine) {
  testsupport::writeFile(m_dir / "Alfa.cd.card", "diskarta-card=1\n# moje\nlabel=DISK\nbarva=modrá\nnote=stará\n");
  // Takes both spellings, "--set X" and "--set=X". The empty note clears the value but keeps its
  // line, where it stood after barva; location goes in after label, and lent-to after location.
  const auto set = cli({"card", "Alfa", "--set", "location=Krabice 3", "--set=lent-to=Petr", "--set", "note="});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.err, "");
  // A new key stands after the nearest one before it in a new card's order.
  EXPECT_EQ(card("Alfa"), "diskarta-card=1\n# moje\nlabel=DISK\nlocation=Krabice 3\nlent-to=Petr\nbarva=modrá\nnote=\n");

  const auto text = cli({"card", "Alfa"});
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("Jmenovka: DISK\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Umístění: Krabice 3\n"), std::string::npos);
  EXPECT_NE(text.out.find("Půjčeno: Petr\n"), std::string::npos);
  EXPECT_NE(text.out.find("barva: modrá\n"), std::string::npos);

  const auto json = cli({"card", "--format=json", "Alfa"});
  EXPECT_TRUE(json.out.starts_with("{\"v\":1,\"name\":\"Alfa\",\"label\":\"DISK\",")) << json.out;
  // A fact the card lacks is given as null, not left out.
  EXPECT_NE(json.out.find("\"capacity\":null"), std::string::npos);
  EXPECT_NE(json.out.find("\"location\":\"Krabice 3\",\"lent_to\":\"Petr\""), std::string::npos);
  // Keys the program does not know are gathered under "other", so a reader of the JSON can tell
  // them from its own fields.
  EXPECT_TRUE(json.out.ends_with(",\"other\":{\"barva\":\"modrá\"}}\n")) << json.out;
}

TEST_F(CardCommandTest, ACatalogWithoutACardGetsOneOnTheFirstSet) {
  EXPECT_EQ(cli({"card", "Beta"}).status, 0);
  // Showing a catalog that has no card succeeds and must not create the file.
  EXPECT_FALSE(platform::nameIsTaken(m_dir / "Beta.cd.card"));
  EXPECT_EQ(cli({"card", "Beta", "--set", "location=Půda"}).status, 0);
  EXPECT_TRUE(card("Beta").starts_with("diskarta-card=1\n"));
  // The line breaks on both sides make this match a whole line and not the tail of another.
  EXPECT_NE(card("Beta").find("\nlocation=Půda\n"), std::string::npos);
}

TEST_F(CardCommandTest, ADamagedCardIsShownWithItsFaultsAndMendedByASet) {
  testsupport::writeFile(m_dir / "Alfa.cd.card", "diskarta-card=1\nKrabice bez rovnítka\nlocation=Sk\xF8\xED\xF2\n");
  const auto shown = cli({"card", "Alfa"});
  // Faults in a card go to the error output and leave the status at 0, with what could be read
  // still shown.
  EXPECT_EQ(shown.status, 0);
  EXPECT_NE(shown.out.find("Umístění: Skříň\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.err.find("Alfa.cd.card"), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find("řádek 2: chybí „=“"), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find("řádek 3: text není v UTF-8"), std::string::npos) << shown.err;
  // The catalog itself reads as ever.
  EXPECT_EQ(cli({"list"}).status, 0);
  EXPECT_EQ(cli({"card", "Alfa", "--set", "tags=x"}).status, 0);
  // Setting tags rewrites the whole card: the line without a key is kept as a comment, so its text
  // is not lost, and the location is now in UTF-8. That is why the next showing has no faults to
  // tell.
  EXPECT_EQ(card("Alfa"), "diskarta-card=1\n# Krabice bez rovnítka\nlocation=Skříň\ntags=x\n");
  EXPECT_EQ(cli({"card", "Alfa"}).err, "");
}

TEST_F(CardCommandTest, WrongUseIsRefusedAndWritesNothing) {
  // label is not among the fields a user may set, so it gets the same refusal as an argument
  // without "=". The messages are compared by their beginnings only.
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"card", "Alfa", "--set", "label=JINY"}, "diskarta-cli: --set bere KLÍČ=HODNOTA"},
      {{"card", "Alfa", "--set", "location"}, "diskarta-cli: --set bere KLÍČ=HODNOTA"},
      {{"card", "Nic", "--set", "location=x"}, "diskarta-cli: katalog „Nic“"},
      {{"card", "Nic"}, "diskarta-cli: katalog „Nic“"},
      {{"card"}, "diskarta-cli: card potřebuje právě jeden NÁZEV"},
      {{"which"}, "diskarta-cli: which potřebuje"},
  };
  for (const auto &c : cases) {
    const auto result = cli(c.arguments);
    EXPECT_EQ(result.status, 2) << c.err;
    EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
  }
  // SetUp made no cards, so one found here would have come from a refused command.
  EXPECT_FALSE(platform::nameIsTaken(m_dir / "Alfa.cd.card"));
  EXPECT_FALSE(platform::nameIsTaken(m_dir / "Nic.cd.card"));
}

TEST_F(CardCommandTest, WhichNamesTheCatalogsThatKnowTheVolumeOfAFolder) {
  // The expected result is built from the volume the test folder really lies on, so it does not
  // depend on one machine's disks.
  const platform::VolumeFacts here = platform::volumeFactsOf(m_dir.path());
  ASSERT_FALSE(here.mountPoint.empty());
  // Alfa knows this volume (by its UUID where it has one, else by label and capacity), Beta another.
  const std::string uuidLine = here.uuid.empty() ? "" : "uuid=" + here.uuid + "\n";
  // An unknown capacity is written as 0.
  testsupport::writeFile(m_dir / "Alfa.cd.card", "diskarta-card=1\n" + uuidLine + "label=" + here.label +
                                                     "\ncapacity=" + std::to_string(here.capacity.value_or(0)) + "\n");
  testsupport::writeFile(m_dir / "Beta.cd.card", "diskarta-card=1\nuuid=00000000-dead\nlabel=X\ncapacity=1\n");
  // With neither UUID nor label there is nothing to know the volume by; then status 1 and no
  // output are the right answer.
  const bool known = !here.uuid.empty() || !here.label.empty();
  const auto found = cli({"which", m_dir.path()});
  EXPECT_EQ(found.status, known ? 0 : 1) << found.err;
  EXPECT_EQ(found.out, known ? "Alfa\n" : "");

  // Alfa's card is overwritten with a foreign UUID, label and capacity, so now neither catalog
  // matches.
  testsupport::writeFile(m_dir / "Alfa.cd.card", "diskarta-card=1\nuuid=00000000-beef\nlabel=Y\ncapacity=2\n");
  const auto none = cli({"which", m_dir.path()});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
}

}  // namespace
