// scan --checksums, verify and update with checksums, as a user runs them: a disc with a file
// whose byte was flipped and its date restored, a changed, a missing, a new and an unreadable one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <string>

#include "catalog/checksum_file.h"
#include "catalog/disc_verify.h"
#include "catalog/verify_state.h"
#include "platform/content_read.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {


const std::time_t kThen = fixture::utc(2009, 6, 1, 12, 0, 0);

class VerifyTest : public ::testing::Test {
 protected:
  VerifyTest() {
    fixture::makeDir(disc());
    fixture::makeDir(disc() + "/Fotky");
    file("ok.txt", "stays the same");
    file("Fotky/poškozený.jpg", std::string(200000, 'p'));
    file("Fotky/changed.txt", "before");
    file("missing.txt", "will go");
    file("dated.txt", "same bytes, another date");
    file("bad\\name\nline.bin", std::string(100000, 'u'));
  }
  std::string disc() const { return m_tmp / "disc"; }
  std::string name() const { return m_tmp / "Archiv"; }
  testsupport::CliResult cli(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"-C", m_tmp.path()});
    return testsupport::runCli(arguments);
  }
  void file(const std::string &relative, const std::string &content) {
    testsupport::writeFile(disc() + "/" + relative, content);
    fixture::setMtime(disc() + "/" + relative, kThen);
  }
  // The disc's damage after its catalog was made.
  void damage() {
    std::string bytes = testsupport::readFile(disc() + "/Fotky/poškozený.jpg");
    bytes[123456] ^= 0x01;
    file("Fotky/poškozený.jpg", bytes);  // the date restored
    testsupport::writeFile(disc() + "/Fotky/changed.txt", "after, longer");
    ::unlink((disc() + "/missing.txt").c_str());
    fixture::setMtime(disc() + "/dated.txt", kThen + 2);
    file("nový.txt", "new");
    platform::injectReadFault(disc() + "/bad\\name\nline.bin", 65536, EIO);
  }
  ~VerifyTest() override { platform::clearReadFaults(); }

  fixture::TempDir m_tmp;
};

TEST_F(VerifyTest, SortsEveryFileByWhatBecameOfIt) {
  ASSERT_EQ(cli({"scan", "--checksums", "Archiv", disc()}).status, 0);
  const testsupport::CliResult clean = cli({"verify", "Archiv", disc()});
  EXPECT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(clean.out, "v pořádku: 6, poškozený: 0, změněný: 0, chybí: 0, nový: 0, nečitelný: 0\n");
  damage();
  const testsupport::CliResult text = cli({"verify", "Archiv", disc()});
  EXPECT_EQ(text.status, 1) << text.err;
  // The files come in the catalog's order, which is the file system's: compared as a set.
  const std::string summary = "v pořádku: 1, poškozený: 1, změněný: 2, chybí: 1, nový: 1, nečitelný: 1\n";
  ASSERT_TRUE(text.out.ends_with(summary)) << text.out;
  std::set<std::string> findings;
  std::string rest = text.out.substr(0, text.out.size() - summary.size());
  for (const std::string line : {"poškozený\tFotky/poškozený.jpg\n", "změněný\tFotky/changed.txt\n", "změněný\tdated.txt\n",
                                 "chybí\tmissing.txt\n", "nečitelný\tbad\\name\nline.bin\tbajt 65536: I/O error 5\n",
                                 "nový\tnový.txt\n"}) {
    const std::size_t at = rest.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    rest.erase(at, line.size());
  }
  EXPECT_EQ(rest, "");
  const testsupport::CliResult json = cli({"verify", "--format=json", "Archiv", disc()});
  EXPECT_EQ(json.status, 1);
  EXPECT_NE(json.out.find("{\"kind\":\"nečitelný\",\"path\":\"bad\\\\name\\nline.bin\",\"size\":100000,"
                          "\"offset\":65536,\"error\":\"I/O error 5\"}\n"),
            std::string::npos)
      << json.out;
  EXPECT_TRUE(json.out.ends_with("{\"summary\":{\"v pořádku\":1,\"poškozený\":1,\"změněný\":2,\"chybí\":1,"
                                 "\"nový\":1,\"nečitelný\":1}}\n"))
      << json.out;
}

// An update keeps the checksum of an unchanged file without reading it, hashes the new and
// changed ones, and keeps the old checksums as the backup's.
TEST_F(VerifyTest, UpdateCarriesUnchangedChecksumsOver) {
  ASSERT_EQ(cli({"scan", "--checksums", "Archiv", disc()}).status, 0);
  const std::string side = catalog::checksumFileFor(name());
  const std::string before = testsupport::readFile(side);
  // A fault on an unchanged file shows whether it was read again.
  platform::injectReadFault(disc() + "/ok.txt", 0, EIO);
  std::map<std::string, catalog::FileChecksum> sums;
  for (catalog::FileChecksum &sum : catalog::readChecksumFile(side)) sums[sum.path] = sum;
  const catalog::Sha256Digest old = sums["Fotky/changed.txt"].digest;
  // Other bytes of the same length: only the date tells.
  testsupport::writeFile(disc() + "/Fotky/changed.txt", "BEFORE");
  fixture::setMtime(disc() + "/Fotky/changed.txt", kThen + 10);
  const testsupport::CliResult update = cli({"update", "Archiv", disc()});
  EXPECT_EQ(update.status, 1) << update.err;
  EXPECT_EQ(testsupport::readFile(side + ".bak"), before);
  for (catalog::FileChecksum &sum : catalog::readChecksumFile(side)) sums[sum.path] = sum;
  EXPECT_TRUE(sums["ok.txt"].readable) << "carried over, not read";
  EXPECT_NE(sums["Fotky/changed.txt"].digest, old);
  EXPECT_EQ(sums["Fotky/changed.txt"].mtime, kThen + 10);
  EXPECT_EQ(cli({"verify", "Archiv", disc()}).status, 1) << "ok.txt cannot be read now";
  // --rehash reads every file: the fault is met and recorded.
  EXPECT_EQ(cli({"update", "--rehash", "Archiv", disc()}).status, 0);
  for (catalog::FileChecksum &sum : catalog::readChecksumFile(side)) sums[sum.path] = sum;
  EXPECT_FALSE(sums["ok.txt"].readable);
}

// A damaged side file: verify refuses with the line named, the catalog still searches, and the
// side file stays as it was.
TEST_F(VerifyTest, DamagedSideFileIsRefusedAndKept) {
  ASSERT_EQ(cli({"scan", "--checksums", "Archiv", disc()}).status, 0);
  const std::string side = catalog::checksumFileFor(name());
  std::string text = testsupport::readFile(side);
  text.erase(text.size() - 1);  // cut off
  testsupport::writeFile(side, text);
  const testsupport::CliResult verify = cli({"verify", "Archiv", disc()});
  EXPECT_EQ(verify.status, 2);
  EXPECT_NE(verify.err.find("je poškozený: řádek 13: soubor je useknutý"), std::string::npos) << verify.err;
  EXPECT_EQ(cli({"update", "Archiv", disc()}).status, 2);
  EXPECT_EQ(testsupport::readFile(side), text);
  EXPECT_EQ(cli({"find", "ok.txt"}).status, 0);
}

// A verify stopped after a few files and resumed prints what an unbroken one does, and info
// shows the last verify, stopped or complete.
TEST_F(VerifyTest, ResumePrintsTheUnbrokenReportAndInfoShowsTheLastVerify) {
  ASSERT_EQ(cli({"scan", "--checksums", "Archiv", disc()}).status, 0);
  EXPECT_NE(cli({"info", "Archiv"}).out.find("Ověřeno:     nikdy\n"), std::string::npos);
  damage();
  const testsupport::CliResult unbroken = cli({"verify", "Archiv", disc()});
  ASSERT_EQ(unbroken.status, 1);
  // Stopped after its second read.
  struct Stop : catalog::HashObserver {
    int asked = 0;
    bool cancelRequested() override { return ++asked > 2; }
  } stop;
  ASSERT_FALSE(catalog::verifyDisc(name(), disc(), 1, nullptr, &stop).complete);
  const testsupport::CliResult info = cli({"info", "Archiv"});
  EXPECT_NE(info.out.find(" (přerušeno), v pořádku: "), std::string::npos) << info.out;
  const testsupport::CliResult resumed = cli({"verify", "--resume", "Archiv", disc()});
  EXPECT_EQ(resumed.status, 1) << resumed.err;
  EXPECT_EQ(resumed.out, unbroken.out);
  EXPECT_EQ(resumed.err, "");
  const testsupport::CliResult json = cli({"info", "--format=json", "Archiv"});
  EXPECT_NE(json.out.find(",\"complete\":true,\"counts\":{\"v pořádku\":1,\"poškozený\":1,\"změněný\":2,"
                          "\"chybí\":1,\"nový\":1,\"nečitelný\":1}}"),
            std::string::npos)
      << json.out;
  const testsupport::CliResult again = cli({"verify", "--resume", "Archiv", disc()});
  EXPECT_EQ(again.out, unbroken.out);
  EXPECT_EQ(again.err, "diskarta-cli: žádné přerušené ověřování; ověřen celý disk\n");
  testsupport::writeFile(catalog::verifyStateFileFor(name()), "# diskarta verify 1\n");
  const testsupport::CliResult damaged = cli({"verify", "--resume", "Archiv", disc()});
  EXPECT_EQ(damaged.status, 2);
  EXPECT_NE(damaged.err.find(".cd.verify“ je poškozený: řádek 2: soubor je useknutý"), std::string::npos) << damaged.err;
  EXPECT_NE(cli({"info", "Archiv"}).out.find("Ověřeno:     Soubor stavu ověření"), std::string::npos);
}

}  // namespace
