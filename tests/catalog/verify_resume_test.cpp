// A verify that is stopped and continued: the state beside the catalog, the files not read
// again, the same report as an unbroken verify; and damaged state files.
#include "catalog/verify_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/checksum_scan.h"
#include "catalog/disc_verify.h"
#include "catalog/scanner.h"
#include "platform/content_read.h"
#include "platform/file_ops.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace catalog {
namespace {

// Builds a small disc with a catalog and checksums, damages it, and compares verifies that run
// through with verifies that are stopped and continued. The fixture's constructor makes the
// catalog before the damage, because checksums taken afterwards would match the damaged bytes. The
// tests then call verifyDisc and look at what it left through readVerifyState or the raw state
// file. The two tests at the end need no disc and pass text straight to the parser and writer.
// kThen is given to each file written through file(), so a rewritten file differs in its bytes and
// not in its time.
const std::time_t kThen = fixture::utc(2011, 3, 4, 5, 6, 7);

// Ends a run at its `stopAt`th question, and counts the bytes it was to read.
class StoppingObserver : public HashObserver {
 public:
  explicit StoppingObserver(int stopAt) : m_stopAt(stopAt) {}
  void starting(std::uint64_t totalBytes) override { total = totalBytes; }
  // With stopAt 0 the first condition ends the test and nothing is ever stopped. With stopAt 2 the
  // first question gives 1 >= 2, false, the second 2 >= 2, true, and so does each later one. The
  // counter is atomic so that questions from several threads are each counted.
  bool cancelRequested() override { return m_stopAt > 0 && ++m_asked >= m_stopAt; }
  std::uint64_t total = 0;

 private:
  int m_stopAt;
  std::atomic<int> m_asked{0};
};

class VerifyResumeTest : public ::testing::Test {
 protected:
  // A constructor cannot hold ASSERT_*, so a catalog that fails to be made is recorded and the
  // test still runs.
  VerifyResumeTest() {
    fixture::makeDir(disc());
    fixture::makeDir(disc() + "/Složka");
    // The files hold 30000 to 37000 bytes, so the flipped byte at 1234 and the read error at 4096
    // fall inside them.
    for (int i = 0; i < 8; ++i) file("Složka/soubor " + std::to_string(i) + ".bin", std::string(30000 + i * 1000, char('a' + i)));
    // A backslash and a newline in the name would break a state file of one line per file if they
    // were not escaped.
    file("zlá\\jména\n.txt", "bytes");
    file("odejde.txt", "gone soon");
    EXPECT_EQ(createCatalogWithChecksums(disc(), name(), "", "", nullptr, nullptr, 2), ChecksumScanEnd::kComplete);
    // The damage: one flipped byte, one read error, one missing file, one new.
    std::string bytes = testsupport::readFile(disc() + "/Složka/soubor 3.bin");
    // Turns a 'd' (0x64) into 'D' (0x44). The size stays and file() puts the time back, so the
    // content alone gives the damage away.
    bytes[1234] ^= 0x20;
    file("Složka/soubor 3.bin", bytes);
    platform::injectReadFault(disc() + "/Složka/soubor 5.bin", 4096, EIO);
    ::unlink((disc() + "/odejde.txt").c_str());
    file("nový.txt", "new");
  }
  // The fault is set through a free function and not held by the fixture, so it must be cleared
  // for the tests that follow in the same process.
  ~VerifyResumeTest() override { platform::clearReadFaults(); }
  std::string disc() const { return m_tmp / "disc"; }
  std::string name() const { return m_tmp / "Archiv"; }
  // The time is set after the write, which would otherwise move it to now.
  void file(const std::string &relative, const std::string &content) {
    testsupport::writeFile(disc() + "/" + relative, content);
    fixture::setMtime(disc() + "/" + relative, kThen);
  }
  // Compares the findings in order, not as a set. The sizes are asserted first because the loop
  // indexes b by a's length; that assertion leaves this helper, not the calling test.
  static void expectSameReport(const VerifyReport &a, const VerifyReport &b) {
    EXPECT_EQ(a.counts, b.counts);
    ASSERT_EQ(a.findings.size(), b.findings.size());
    for (std::size_t i = 0; i < a.findings.size(); ++i) {
      EXPECT_EQ(a.findings[i].kind, b.findings[i].kind) << a.findings[i].path;
      EXPECT_EQ(a.findings[i].path, b.findings[i].path);
      EXPECT_EQ(a.findings[i].size, b.findings[i].size) << a.findings[i].path;
      EXPECT_EQ(a.findings[i].errorOffset, b.findings[i].errorOffset) << a.findings[i].path;
      EXPECT_EQ(a.findings[i].errorMessage, b.findings[i].errorMessage) << a.findings[i].path;
    }
  }

  fixture::TempDir m_tmp;
};

// Stopped after a few files and continued, the verify reads only the rest and reports what an
// unbroken one does; a file read before the stop is not read again, so damage done to it since
// goes unseen.
TEST_F(VerifyResumeTest, ResumedVerifyReportsAsAnUnbrokenOne) {
  StoppingObserver whole(0);
  const VerifyReport unbroken = verifyDisc(name(), disc(), 2, nullptr, &whole);
  ASSERT_TRUE(unbroken.complete);
  // Seven good files are six of the eight numbered ones and the one with the odd name. The four
  // single counts are the flipped, unreadable, missing and new file: 11 in all, from ten
  // catalogued files and one added.
  EXPECT_EQ(unbroken.counts, (std::array<std::uint64_t, kVerifyKinds>{7, 1, 0, 1, 1, 1}));
  for (int stopAt : {2, 5, 9, 14}) {
    SCOPED_TRACE(stopAt);
    StoppingObserver stopping(stopAt);
    // No resume is asked for, so this starts afresh although the round before left a finished
    // state.
    const VerifyReport part = verifyDisc(name(), disc(), 2, nullptr, &stopping);
    ASSERT_FALSE(part.complete);
    const std::optional<VerifyState> stopped = readVerifyState(name());
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(stopped->complete);
    // Nine catalogued files are still on the disc, so fewer than nine checked leaves the resume
    // something to read.
    ASSERT_LT(stopped->checked.size(), 9u);
    std::uint64_t checkedBytes = 0;
    // Summed for the check on the resumed total: with soubor 0 and soubor 1 checked, 61000 bytes
    // must be missing from what the resume announces.
    for (const VerifyFinding &f : stopped->checked) checkedBytes += f.size;
    for (const VerifyFinding &f : stopped->checked)
      if (f.kind == VerifyKind::kOk) {
        std::string bytes = testsupport::readFile(disc() + "/" + f.path);
        // A file read again would now be reported as damaged and the reports would differ. The
        // smallest file has 5 bytes, so there is a first byte to flip.
        bytes[0] ^= 0x01;
        file(f.path, bytes);
      }
    StoppingObserver counting(0);
    const VerifyReport resumed = verifyDisc(name(), disc(), 2, nullptr, &counting, true);
    EXPECT_TRUE(resumed.resumed);
    EXPECT_TRUE(resumed.complete);
    EXPECT_EQ(counting.total + checkedBytes, whole.total) << "only the files not read before the stop";
    expectSameReport(resumed, unbroken);
    const std::optional<VerifyState> done = readVerifyState(name());
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->complete);
    EXPECT_EQ(done->counts, unbroken.counts);
    // A finished verify keeps its counts but no list, as there is nothing left to skip.
    EXPECT_TRUE(done->checked.empty());
    // Undo the damage of the files read before the stop, for the next round.
    for (const VerifyFinding &f : stopped->checked)
      if (f.kind == VerifyKind::kOk) {
        std::string bytes = testsupport::readFile(disc() + "/" + f.path);
        // The same XOR a second time restores the byte. The names come from the state held in
        // memory, since the file beside the catalog has been replaced by now.
        bytes[0] ^= 0x01;
        file(f.path, bytes);
      }
  }
}

// A resume with nothing stopped verifies the whole disc.
TEST_F(VerifyResumeTest, ResumeWithoutAStoppedVerifyReadsEverything) {
  const VerifyReport first = verifyDisc(name(), disc(), 1, nullptr, nullptr, true);
  EXPECT_FALSE(first.resumed);
  EXPECT_TRUE(first.complete);
  // A state exists this time, but of a finished verify, so there is again nothing to resume.
  const VerifyReport again = verifyDisc(name(), disc(), 1, nullptr, nullptr, true);
  EXPECT_FALSE(again.resumed);
  expectSameReport(again, first);
}

// A damaged state is refused by a resume and never replaced by a verify, which still reports.
TEST_F(VerifyResumeTest, DamagedStateIsRefusedAndKept) {
  const std::string state = verifyStateFileFor(name());
  testsupport::writeFile(state, "# diskarta verify 1\n#@ 1 2 stopped\n");
  EXPECT_THROW(verifyDisc(name(), disc(), 1, nullptr, nullptr, true), VerifyStateError);
  // Without a resume the old state is not needed, so its fault goes into stateError instead of
  // being thrown.
  const VerifyReport report = verifyDisc(name(), disc(), 1, nullptr, nullptr);
  EXPECT_TRUE(report.complete);
  EXPECT_NE(report.stateError.find("je poškozený: řádek 3: soubor je useknutý"), std::string::npos) << report.stateError;
  EXPECT_EQ(testsupport::readFile(state), "# diskarta verify 1\n#@ 1 2 stopped\n");
}

// The state goes with its catalog: an update makes it the backup's, removal takes it away.
TEST_F(VerifyResumeTest, StateIsAMemberOfTheCatalogsFamily) {
  (void)verifyDisc(name(), disc(), 1, nullptr, nullptr);
  ASSERT_TRUE(platform::nameIsTaken(verifyStateFileFor(name())));
  ASSERT_TRUE(CreateFolderCatalog(disc(), name(), "", ""));
  EXPECT_FALSE(readVerifyState(name())) << "the new version was not verified";
  EXPECT_TRUE(platform::nameIsTaken(verifyStateFileFor(name()) + ".bak"));
  // The state's name contains .cd but must not pass for a catalog, while its backup still counts
  // as one of the catalog's files.
  EXPECT_FALSE(isCatalogFileName("Archiv.cd.verify"));
  EXPECT_TRUE(isCatalogFamilyFileName("Archiv.cd.verify.bak"));
}

TEST(VerifyStateFile, DamagedFilesNameTheLine) {
  // A valid beginning with two times and six counts, so that in the cases using it the fourth line
  // is the only fault.
  const std::string head = "# diskarta verify 1\n#@ 10 20 stopped\n#+ 1 0 0 0 0 1\n";
  // Among the file lines, 6 is past the kinds 0 to 5, "0 5 a" lacks a number, "0 5 0 " has an
  // empty name, and "0 5 0 a" has no line end and so counts as cut off.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "řádek 1: soubor je useknutý"},
      {"# jiný\n", "řádek 1: není to soubor stavu ověření Diskarty"},
      {"# diskarta verify 1\n", "řádek 2: soubor je useknutý"},
      {"# diskarta verify 1\n#+ 1 0 0 0 0 1\n", "řádek 2: chybí čas ověření"},
      {"# diskarta verify 1\n#@ 10 20 maybe\n#+ 1 0 0 0 0 1\n", "řádek 2: chybný řádek s časem ověření"},
      {"# diskarta verify 1\n#@ 10 stopped\n#+ 1 0 0 0 0 1\n", "řádek 2: chybný řádek s časem ověření"},
      {"# diskarta verify 1\n#@ 10 20 stopped\n#+ 1 0 0 0 1\n", "řádek 3: chybný řádek s počty"},
      {"# diskarta verify 1\n#@ 10 20 stopped\n#+ 1 0 0 0 0 1 4\n", "řádek 3: chybný řádek s počty"},
      {head + "0 5 0 a", "řádek 4: soubor je useknutý"},
      {head + "6 5 0 a\n", "řádek 4: chybný řádek souboru"},
      {head + "0 5 a\n", "řádek 4: chybný řádek souboru"},
      {head + "0 5 0 \n", "řádek 4: chybný řádek souboru"},
      {head + "0 5 0 a\\q\n", "řádek 4: chybná úniková sekvence v názvu"},
      {head + "#? zpráva\\\n", "řádek 4: chybná úniková sekvence v názvu"},
  };
  for (const auto &[text, message] : cases) {
    // Stays in place if the text is accepted, so the comparison below fails with a readable value.
    std::string got = "no error";
    try {
      parseVerifyState(text);
    } catch (const VerifyStateError &e) {
      got = e.what();
    }
    EXPECT_EQ(got, message) << text;
  }
}

TEST(VerifyStateFile, RoundTripsHardNamesAndMessages) {
  VerifyState state;
  state.started = 1767551400;
  state.saved = 1767551499;
  state.counts = {3, 1, 0, 0, 0, 1};
  // The last name is split in two literals because "e" is a hex digit and would be taken into the
  // escape. Byte 0x9A alone is not UTF-8, so names must come back as bytes.
  for (const char *path : {"plain", "new\nline", "back\\slash", "car\rriage", " blank ", "Žluťoučký/kůň", "\x9A" "ek"}) {
    VerifyFinding f;
    f.path = path;
    // More than 32 bits hold: cut to them, it would come back as 705032704.
    f.size = 5'000'000'000ULL;
    state.checked.push_back(f);
  }
  state.checked[1].kind = VerifyKind::kUnreadable;
  state.checked[1].errorOffset = 65536;
  // The message has a line break too, so it needs escaping as the names do.
  state.checked[1].errorMessage = "I/O error 5\nsecond line";
  // This entry has no message, which shows that the one before it does not carry over.
  state.checked[2].kind = VerifyKind::kDamaged;
  const VerifyState back = parseVerifyState(verifyStateText(state));
  EXPECT_EQ(back.started, state.started);
  EXPECT_EQ(back.saved, state.saved);
  EXPECT_FALSE(back.complete);
  EXPECT_EQ(back.counts, state.counts);
  ASSERT_EQ(back.checked.size(), state.checked.size());
  for (std::size_t i = 0; i < state.checked.size(); ++i) {
    EXPECT_EQ(back.checked[i].path, state.checked[i].path);
    EXPECT_EQ(back.checked[i].kind, state.checked[i].kind);
    EXPECT_EQ(back.checked[i].size, state.checked[i].size);
    EXPECT_EQ(back.checked[i].errorOffset, state.checked[i].errorOffset);
    EXPECT_EQ(back.checked[i].errorMessage, state.checked[i].errorMessage);
  }
}

}  // namespace
}  // namespace catalog
