// Reading files' bytes for checksums: whole and in order, refusing what is no plain file, an
// injected read failure where it was put, and the medium order of a set of files.
#include "platform/content_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "tests/support/tree_fixture.h"

namespace platform {
namespace {

// The whole content through reads of `block` bytes, or "IoError <message> at <offset>" after
// what was read before the failure.
std::string readAll(const std::string &path, std::size_t block) {
  ContentFile file(path);
  std::string bytes;
  std::vector<char> buffer(block);
  try {
    while (const std::size_t got = file.read(buffer.data(), block)) bytes.append(buffer.data(), got);
  } catch (const IoError &e) {
    return bytes + "|IoError " + e.what() + " at " + std::to_string(file.offset());
  }
  return bytes;
}

struct FaultGuard {
  ~FaultGuard() { clearReadFaults(); }
};

TEST(ContentRead, ReadsWholeFileInAnyBlockSizeWithItsStamp) {
  fixture::TempDir tmp;
  std::string content;
  for (int i = 0; i < 10000; ++i) content += static_cast<char>(i * 7);
  testsupport::writeFile(tmp / "f", content);
  fixture::setMtime(tmp / "f", fixture::utc(2009, 5, 1, 10, 0, 1));
  for (std::size_t block : {1u, 4096u, 9999u, 10000u, 1u << 20}) EXPECT_EQ(readAll(tmp / "f", block), content) << block;
  ContentFile file(tmp / "f");
  EXPECT_EQ(file.stamp().size, 10000u);
  EXPECT_EQ(file.stamp().mtime, fixture::utc(2009, 5, 1, 10, 0, 1));
}

TEST(ContentRead, RefusesWhatIsNoPlainFile) {
  fixture::TempDir tmp;
  testsupport::writeFile(tmp / "f", "x");
  ASSERT_EQ(::symlink("f", (tmp / "link").c_str()), 0);
  ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0644), 0);
  fixture::makeDir(tmp / "d");
  EXPECT_EQ(fixture::ioErrorOf([&] { ContentFile f(tmp / "link"); }), "5 File access denied");
  EXPECT_EQ(fixture::ioErrorOf([&] { ContentFile f(tmp / "fifo"); }), "5 File access denied");
  EXPECT_EQ(fixture::ioErrorOf([&] { ContentFile f(tmp / "d"); }), "5 File access denied");
  EXPECT_EQ(fixture::ioErrorOf([&] { ContentFile f(tmp / "missing"); }), "2 File not found");
}

// The bytes before an injected fault read whatever the block size; the failure names the errno
// and the offset where it struck; other files read normally.
TEST(ContentRead, InjectedFaultStrikesAtItsOffset) {
  fixture::TempDir tmp;
  const std::string content(100000, 'a');
  testsupport::writeFile(tmp / "bad", content);
  testsupport::writeFile(tmp / "good", content);
  FaultGuard guard;
  struct Case {
    std::uint64_t offset;
    std::size_t block;
  };
  for (const Case &c : {Case{0, 4096}, Case{1, 4096}, Case{4096, 4096}, Case{70000, 65536}, Case{99999, 1u << 20}}) {
    injectReadFault(tmp / "bad", c.offset, EIO);
    EXPECT_EQ(readAll(tmp / "bad", c.block),
              content.substr(0, c.offset) + "|IoError I/O error 5 at " + std::to_string(c.offset))
        << c.offset << " " << c.block;
    EXPECT_EQ(readAll(tmp / "good", c.block), content);
  }
  clearReadFaults();
  EXPECT_EQ(readAll(tmp / "bad", 4096), content);
}

// The physical offset of a file's first extent, as e2fsprogs' filefrag tells it.
std::uint64_t filefragOffset(const std::string &path) {
  const std::string command = "filefrag -s -e -b1 '" + path + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(::popen(command.c_str(), "r"), ::pclose);
  char line[512];
  while (std::fgets(line, sizeof line, pipe.get())) {
    unsigned long long logical, logicalEnd, physical;
    if (std::sscanf(line, " 0: %llu.. %llu: %llu..", &logical, &logicalEnd, &physical) == 3) return physical;
  }
  return 0;
}

// On a file system that tells where files lie, the order follows their first extents,
// whatever order they are given in and whatever their inode numbers say.
TEST(ContentRead, MediumOrderFollowsPhysicalOffsets) {
  fixture::TempDir tmp;
  // Written in one order, given in another, with inode numbers that say a third.
  for (int i = 0; i < 40; ++i)
    testsupport::writeFile(tmp / ("f" + std::to_string(i)), std::string(static_cast<std::size_t>(1 + (i * 7919) % 200000), 'x'));
  std::vector<PlacedFile> files;
  for (int i = 0; i < 40; ++i) files.push_back({tmp / ("f" + std::to_string(i * 17 % 40)), static_cast<std::uint64_t>(1000 - i)});
  testsupport::writeFile(tmp / "empty", "");
  files.push_back({tmp / "empty", 0});
  ::sync();
  if (filefragOffset(files[0].path) == 0) GTEST_SKIP() << "the file system under /tmp tells no extents";
  const std::vector<std::size_t> order = mediumOrder(files);
  ASSERT_EQ(order.size(), files.size());
  std::uint64_t last = 0;
  for (std::size_t i : order) {
    if (files[i].path == tmp / "empty") continue;
    const std::uint64_t offset = filefragOffset(files[i].path);
    EXPECT_LE(last, offset) << files[i].path;
    last = offset;
  }
}

// On a file system that does not tell (tmpfs), the inode numbers give the order; equal numbers
// keep the order given.
TEST(ContentRead, MediumOrderFallsBackToInodes) {
  const fixture::ChildOutcome outcome = fixture::runInChild({true, false}, [] {
    fixture::TempDir tmp;
    fixture::mountOrSkip("tmpfs", tmp.path(), "tmpfs", 0);
    std::vector<PlacedFile> files;
    const std::vector<std::uint64_t> inos = {30, 10, 20, 10};
    for (std::size_t i = 0; i < inos.size(); ++i) {
      const std::string path = tmp / ("f" + std::to_string(i));
      testsupport::writeFile(path, "data");
      files.push_back({path, inos[i]});
    }
    std::string report;
    for (std::size_t i : mediumOrder(files)) report += std::to_string(i);
    ::umount(tmp.path().c_str());
    return report;
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_EQ(outcome.report, "1320");
}

}  // namespace
}  // namespace platform
