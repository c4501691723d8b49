// The disc card through a disc's life on real volumes (loop-mounted ext4 images in a private
// mount namespace): a scan writes the facts, the user's fields stay across update, rename and
// restore, which knows the volume, and an update onto another disc is refused, then forced.
#include <gtest/gtest.h>

#include <cstdlib>

#include "catalog/catalog_update.h"
#include "catalog/disc_card.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

constexpr const char *kFirstUuid = "3f1c0a2e-9d4b-4c55-8e0f-1a2b3c4d5e6f";
constexpr const char *kSecondUuid = "0b7e1d2c-1111-4222-8333-944455556666";

bool run(const std::string &command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

class CardUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::makeDir(m_dir / "src");
    fixture::makeDir(m_dir / "mnt");
    fixture::makeDir(m_dir / "shelf");
    testsupport::writeFile(m_dir / "src/soubor.txt", "obsah");
    const std::string cd = "cd '" + m_dir.path() + "' && ";
    for (const auto &[image, uuid] : {std::pair{"a.img", kFirstUuid}, std::pair{"b.img", kSecondUuid}})
      if (!run(cd + "truncate -s 4M " + image + " && mkfs.ext4 -q -L ZALOHA -U " + uuid + " -d src " + image))
        m_skip = "cannot make an ext4 image (mkfs.ext4 -d)";
  }
  // The command line with the shelf folder, as the child runs it.
  testsupport::CliResult cli(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"-C", m_dir / "shelf"});
    return testsupport::runCli(arguments);
  }
  void mount(const char *image) const {
    if (!run("cd '" + m_dir.path() + "' && mount -o loop " + image + " mnt"))
      throw fixture::SkipChild(std::string("cannot loop-mount ") + image);
  }
  catalog::DiscCard card(const std::string &name) const {
    return catalog::readDiscCard(m_dir / ("shelf/" + name + ".cd.card")).card;
  }

  fixture::TempDir m_dir;
  std::string m_skip;
};

TEST_F(CardUpdateTest, UsersFieldsStayTheFactsFollowTheDiscAndAnotherDiscIsRefusedUntilForced) {
  if (!m_skip.empty()) GTEST_SKIP() << m_skip;
  const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, [&] {
    std::string report;
    const auto say = [&](const std::string &what, bool ok) { report += what + (ok ? " ok\n" : " FAILED\n"); };
    mount("a.img");
    // The command line's -C makes the shelf the working folder: the core's calls below name
    // catalogs as in it.
    const std::string mnt = m_dir / "mnt";
    say("scan", cli({"scan", "K", mnt}).status == 0);
    say("facts of the scan", card("K").value("uuid") == kFirstUuid && card("K").value("label") == "ZALOHA" &&
                                 card("K").value("fstype") == "ext4" && card("K").value("source") == mnt);
    say("set", cli({"card", "K", "--set", "location=Krabice 3", "--set", "lent-to=Petr"}).status == 0);
    const auto which = cli({"which", mnt});
    say("which", which.status == 0 && which.out == "K\n");

    testsupport::writeFile(mnt + "/nový.txt", "x");
    say("update", cli({"update", "K", mnt}).status == 1);  // 1: the disc changed
    say("kept by update", card("K").value("location") == "Krabice 3" && card("K").value("lent-to") == "Petr");
    say("renamed", catalog::renameCatalog("K", "L"));
    say("kept by rename", card("L").value("location") == "Krabice 3");
    // A field set after the update stays when the version before comes back.
    say("set after update", cli({"card", "L", "--set", "note=po aktualizaci"}).status == 0);
    catalog::restorePreviousVersion("L");
    say("kept by restore", card("L").value("location") == "Krabice 3" && card("L").value("uuid") == kFirstUuid &&
                               card("L").value("note") == "po aktualizaci");

    run("umount '" + mnt + "'");
    mount("b.img");
    const std::string before = testsupport::readFile(m_dir / "shelf/L.cd");
    const auto refused = cli({"update", "L", mnt});
    say("refused", refused.status == 2 && refused.err.find(kFirstUuid) != std::string::npos &&
                       refused.err.find(kSecondUuid) != std::string::npos);
    say("unchanged", testsupport::readFile(m_dir / "shelf/L.cd") == before && card("L").value("uuid") == kFirstUuid);
    say("no which", cli({"which", mnt}).status == 1);
    say("forced", cli({"update", "--force", "L", mnt}).status != 2);
    say("new uuid", card("L").value("uuid") == kSecondUuid && card("L").value("location") == "Krabice 3");
    run("umount '" + mnt + "'");
    return report + refused.err;
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_EQ(outcome.report.find("FAILED"), std::string::npos) << outcome.report;
  EXPECT_NE(outcome.report.find("diskarta-cli: katalog „L“ je disku s UUID"), std::string::npos) << outcome.report;
}

}  // namespace
