// The catalog line rules of TextReader, the CR LF writer, and the settings reader's lines.
#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A temporary directory with the helpers these tests write their files through.
class TempDir {
 public:
  std::string file(const std::string &name) const { return m_dir / name; }
  std::string write(const std::string &name, const std::string &bytes) const {
    testsupport::writeFile(file(name), bytes);
    return file(name);
  }

 private:
  fixture::TempDir m_dir;
};

// Reads the way the loader does: a line while the end-of-file test is false.
Lines readUntilEof(const std::string &path) {
  TextReader in(path);
  Lines lines;
  while (!in.eof()) lines.push_back(in.readLine());
  return lines;
}

std::string ioMessageOf(const std::function<void()> &operation) {
  try {
    operation();
  } catch (const IoError &e) {
    return e.what();
  }
  return "(no error)";
}

struct ReadCase {
  std::string bytes;
  Lines lines;
};

const ReadCase kReadCases[] = {
    {"", {}},
    {"a\r\nb\r\n", {"a", "b"}},
    {"a\rb\r", {"a", "b"}},          // a lone CR ends a line too
    {"a\nb\n", {"a\nb\n"}},          // a lone LF is an ordinary character
    {"a\r\n\nb\r\n", {"a", "\nb"}},  // only the one LF right after the CR is line end
    {"a\r\r\nb", {"a", "", "b"}},    // CR, then CR LF: an empty line between
    {"a\n\rb", {"a\n", "b"}},        // LF CR is not a line end pair
    {"abc", {"abc"}},                // the end of the data ends the last line
    {"\r\n", {""}},
    {"a\r\n\x1A"
     "b\r\n",
     {"a"}},  // 0x1A ends the data; eof true right before it
    {"a\x1A"
     "b\r\n",
     {"a"}},  // ... also inside a line
    {"\x1A"
     "a\r\n",
     {}},
    {"a\r\n\r\n\x1A\r\n", {"a", ""}},
    {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},  // bytes, not C strings
    {"\xe8\x9a\r\n", {"\xe8\x9a"}},                          // Windows-1250 bytes pass unchanged
};

TEST(TextReader, SplitsLinesByTheCatalogRules) {
  TempDir dir;
  for (const ReadCase &c : kReadCases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(readUntilEof(dir.write("case.cd", c.bytes)), c.lines);
  }
}

TEST(TextReader, ReadingAtTheEndGivesEmptyLinesWithoutError) {
  TempDir dir;
  TextReader in(dir.write("one.cd", "only\r\n"));
  EXPECT_FALSE(in.eof());
  EXPECT_EQ(in.readLine(), "only");
  EXPECT_TRUE(in.eof());  // nothing but the end of the data is left
  std::string line = "stale";
  in.readLine(line);
  EXPECT_EQ(line, "");  // the caller's buffer is replaced, not appended to
  EXPECT_EQ(in.readLine(), "");
  EXPECT_TRUE(in.eof());
}

TEST(TextReader, EndOfFileTestBeforeCtrlZ) {
  TempDir dir;
  TextReader in(dir.write("z.cd",
                          "a\r\n\x1A"
                          "more\r\n"));
  EXPECT_EQ(in.readLine(), "a");
  EXPECT_TRUE(in.eof());
  EXPECT_EQ(in.readLine(), "");  // never past the 0x1A
}

// Lines, line ends and 0x1A that straddle the reader's internal blocks, whatever their size.
TEST(TextReader, LinesAcrossBlockBoundaries) {
  TempDir dir;
  for (const std::size_t block :
       {std::size_t{1} << 16, std::size_t{1} << 17, std::size_t{1} << 18, std::size_t{1} << 19}) {
    for (const std::size_t length : {block - 2, block - 1, block, block + 1}) {
      SCOPED_TRACE(length);
      const std::string first(length, 'x');
      // The CR is the last byte of a block and its LF the first of the next one, or close to it.
      EXPECT_EQ(readUntilEof(dir.write("crlf.cd", first + "\r\ny\r\n")), (Lines{first, "y"}));
      EXPECT_EQ(readUntilEof(dir.write("cr.cd", first + "\r\n\ny")), (Lines{first, "\ny"}));
      EXPECT_EQ(readUntilEof(dir.write("z.cd", first + "\x1A"
                                                       "y\r\n")),
                (Lines{first}));
      EXPECT_EQ(readUntilEof(dir.write("end.cd", first + "\r")), (Lines{first}));
    }
  }
}

TEST(TextReader, ALineIsReadWholeWhateverItsLength) {
  TempDir dir;
  std::string longLine;
  for (int i = 0; i < 300000; ++i) longLine += static_cast<char>('a' + i % 26);
  EXPECT_EQ(readUntilEof(dir.write("long.cd", longLine + "\r\n" + longLine)), (Lines{longLine, longLine}));
}

TEST(TextReader, OpenErrorsCarryTheirMessages) {
  TempDir dir;
  EXPECT_EQ(ioMessageOf([&] { TextReader in(dir.file("missing.cd")); }), "File not found");
  EXPECT_EQ(ioMessageOf([&] { TextReader in(dir.file("no-such-dir/x.cd")); }), "Invalid filename");
  dir.write("plain", "x");
  EXPECT_EQ(ioMessageOf([&] { TextReader in(dir.file("plain/x.cd")); }), "Invalid filename");
  // A directory opens, but reading it fails: EISDIR keeps its own number.
  fs::create_directory(dir.file("sub"));
  EXPECT_EQ(ioMessageOf([&] {
              TextReader in(dir.file("sub"));
              in.readLine();
            }),
            "I/O error 21");
}

// Root reads every file whatever its permission bits; a child that gives up root to the
// nobody user (65534) meets the denial as a user would. Returns the child's message, or ""
// when the child cannot change its user.
std::string messageAsNobody(const std::function<void()> &operation) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const std::string message = ioMessageOf(operation);
    if (write(pipeFds[1], message.data(), message.size()) < 0) _exit(3);
    _exit(0);
  }
  ::close(pipeFds[1]);
  std::string message;
  char buffer[256];
  ssize_t got;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) message.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? message : "";
}

TEST(TextReader, AFileThatMayNotBeReadIsAccessDenied) {
  TempDir dir;
  const std::string path = dir.write("secret.cd", "a\r\n");
  chmod(path.c_str(), 0600);
  chmod(dir.file("").c_str(), 0755);
  if (geteuid() != 0) {
    chmod(path.c_str(), 0);
    EXPECT_EQ(ioMessageOf([&] { TextReader in(path); }), "File access denied");
    return;
  }
  const std::string message = messageAsNobody([&] { TextReader in(path); });
  if (message.empty()) GTEST_SKIP() << "running as root and cannot switch to the nobody user to meet a denial";
  EXPECT_EQ(message, "File access denied");
}

TEST(TextWriter, EndsEveryLineWithCrLfAndReplacesTheFile) {
  TempDir dir;
  const std::string path = dir.write("out.cd", std::string(10000, 'o'));  // longer than the new content
  TextWriter out(path);
  out.writeLine("desc");
  out.writeLine("");
  out.writeLine(std::string("a\0b", 3));
  EXPECT_EQ(testsupport::readFile(path), "");  // buffered: no write per line
  out.close();
  EXPECT_EQ(testsupport::readFile(path), std::string("desc\r\n\r\na\0b\r\n", 13));
}

TEST(TextWriter, ManyLinesAndLongLinesArriveWholeAndInOrder) {
  TempDir dir;
  const std::string path = dir.file("big.cd");
  std::string expected;
  {
    TextWriter out(path);
    for (int i = 0; i < 100000; ++i) {
      const std::string line = i % 1000 == 0 ? std::string(70000, 'L') : std::to_string(i);
      out.writeLine(line);
      expected += line + "\r\n";
    }
  }  // the destructor flushes what is left and closes
  EXPECT_EQ(testsupport::readFile(path), expected);
}

TEST(TextWriter, ErrorsCarryTheirMessages) {
  TempDir dir;
  EXPECT_EQ(ioMessageOf([&] { TextWriter out(dir.file("no-such-dir/x.cd")); }), "Invalid filename");
  // sysfs takes no new files, not even from root: a file that may not be written.
  if (fs::is_directory("/sys/kernel")) {
    EXPECT_EQ(ioMessageOf([&] { TextWriter out("/sys/kernel/diskarta-test.cd"); }), "File access denied");
  }
  // A full disk shows at the latest on close; a long write fails at once.
  EXPECT_EQ(ioMessageOf([&] {
              TextWriter out("/dev/full");
              out.writeLine("x");
              out.close();
            }),
            "Disk full");
  EXPECT_EQ(ioMessageOf([&] {
              TextWriter out("/dev/full");
              for (int i = 0; i < 1000000; ++i) out.writeLine("line");
            }),
            "Disk full");
}

struct AllLinesCase {
  std::string bytes;
  Lines lines;
};

const AllLinesCase kAllLinesCases[] = {
    {"", {}},
    {"2", {"2"}},  // a last line without line end is a line
    {"1\r\n0\r\n", {"1", "0"}},
    {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},  // LF, CR and CR LF all end a line
    {"a\r\n\r\n", {"a", ""}},
    {"a\r\r\n", {"a", ""}},  // CR, then CR LF
    {"a\n\r", {"a", ""}},    // LF, then a lone CR
    {"\n", {""}},
    {"a\x1A"
     "b",
     {"a\x1A"
      "b"}},  // 0x1A means nothing here
};

TEST(ReadAllLines, SplitsAtEveryKindOfLineEnd) {
  TempDir dir;
  for (const AllLinesCase &c : kAllLinesCases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(readAllLines(dir.write("Diskarta.INI", c.bytes)), c.lines);
  }
  EXPECT_EQ(ioMessageOf([&] { readAllLines(dir.file("missing.INI")); }), "File not found");
}

}  // namespace
}  // namespace platform
