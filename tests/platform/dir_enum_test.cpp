/*
 * Checks which paths open as a directory, and what name, size, time, attribute bits and identity
 * each entry in it gets. attributesOf is tried first on bare mode values, then readEntries on real
 * trees, where the bits it works out must agree. A DirHandle has to be opened before anything is
 * read, and its readOnlyFileSystem() answer is handed to readEntries, which carries it into the
 * attributes. Trees live in a temporary directory for each test, and the read-only case runs in a
 * child with mounts of its own.
 */
#include "platform/dir_enum.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <map>
#include <set>

#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using namespace platform;

// The mode is a whole st_mode, type bits and permission bits together. The name counts as well,
// since a leading dot sets the hidden bit.
struct AttrCase {
  const char *name;
  unsigned mode;
  bool readOnlyFs;
  std::uint32_t expected;
};

// No row needs a file on disk, so devices and sockets can be listed without the rights to create
// them. As an example, ".rodir" with 0555 gets the directory bit from its type, read-only because
// the owner's 0200 is clear, and hidden from its dot.
constexpr AttrCase kAttrCases[] = {
    {"plain.txt", S_IFREG | 0644, false, kAttrArchive},
    {"locked.txt", S_IFREG | 0444, false, kAttrReadOnly | kAttrArchive},
    {"others-write", S_IFREG | 0466, false, kAttrReadOnly | kAttrArchive},  // only the owner's bit counts
    {"dir", S_IFDIR | 0755, false, kAttrDirectory},                         // a directory has no archive bit
    {"rodir", S_IFDIR | 0555, false, kAttrDirectory | kAttrReadOnly},
    {".hidden", S_IFREG | 0644, false, kAttrHidden | kAttrArchive},
    {".rodir", S_IFDIR | 0555, false, kAttrDirectory | kAttrReadOnly | kAttrHidden},
    {"name.with.dots", S_IFREG | 0644, false, kAttrArchive},
    {"fifo", S_IFIFO | 0644, false, kAttrArchive | kAttrSystem},
    {".sock", S_IFSOCK | 0755, false, kAttrHidden | kAttrArchive | kAttrSystem},
    {"tty", S_IFCHR | 0620, false, kAttrArchive | kAttrSystem},
    {"disk", S_IFBLK | 0660, false, kAttrArchive | kAttrSystem},
    {"link", S_IFLNK | 0777, false, kAttrArchive},
    // A mounted CD: every entry read-only, no archive bit, as on Windows.
    {"cd.txt", S_IFREG | 0644, true, kAttrReadOnly},
    {"cddir", S_IFDIR | 0755, true, kAttrDirectory | kAttrReadOnly},
    {".cdhidden", S_IFREG | 0444, true, kAttrReadOnly | kAttrHidden},
};

TEST(AttributesOf, Cases) {
  for (const AttrCase &c : kAttrCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(attributesOf(c.name, c.mode, c.readOnlyFs), c.expected);
  }
}

std::map<std::string, DirEntry> entriesByName(const std::string &path) {
  const DirHandle dir = DirHandle::openPath(path);
  std::vector<DirEntry> entries;
  // EXPECT rather than ASSERT, because a gtest ASSERT can only stand in a function that returns
  // void.
  EXPECT_TRUE(readEntries(dir, dir.readOnlyFileSystem(), entries));
  std::map<std::string, DirEntry> byName;
  // emplace drops a second entry of the same name, so a repeat leaves the map smaller than the
  // vector. Moving the entries out does not change the vector's own size, which keeps the
  // comparison below valid.
  for (DirEntry &e : entries) byName.emplace(e.name, std::move(e));
  EXPECT_EQ(byName.size(), entries.size()) << "a name came twice";
  return byName;
}

TEST(ReadEntries, GivesEveryKindOfEntryByLstat) {
  fixture::TempDir tmp;
  const std::string d = tmp / "d";
  fixture::makeDir(d);
  testsupport::writeFile(d + "/five.txt", "hello");
  fixture::setMtime(d + "/five.txt", fixture::utc(1999, 12, 24, 13, 45, 3));
  fixture::makeDir(d + "/sub");
  testsupport::writeFile(d + "/.hidden", "");
  // The link's text is 14 characters long and names nothing that exists, so both following it and
  // sizing it by a target would show.
  fixture::check(::symlink("target-text-14", (d + "/link").c_str()) == 0, "symlink");
  fixture::check(::symlink("sub", (d + "/dirlink").c_str()) == 0, "symlink");
  fixture::check(::mkfifo((d + "/fifo").c_str(), 0644) == 0, "mkfifo");
  fixture::makeSocket(d + "/sock");
  // The shifts need the ull: 2 << 30 is already one more than a 32-bit int can hold.
  fixture::makeSparse(d + "/two-gib", 2ull << 30);
  fixture::makeSparse(d + "/four-gib-and-5", (4ull << 30) + 5);

  const auto entries = entriesByName(d);
  const std::set<std::string> names{".hidden", "dirlink", "fifo", "five.txt", "four-gib-and-5",
                                    "link",    "sock",    "sub",  "two-gib"};
  std::set<std::string> got;
  for (const auto &[name, e] : entries) got.insert(name);
  EXPECT_EQ(got, names) << "\".\" and \"..\" are never listed";

  // at() throws for a name that was not listed, which gtest reports as a failure of this test.
  const DirEntry &five = entries.at("five.txt");
  EXPECT_EQ(five.size, 5u);
  EXPECT_EQ(five.attr, kAttrArchive);
  // The time keeps its odd second, 13:45:03, with no rounding to even ones.
  EXPECT_EQ(five.mtime, fixture::utc(1999, 12, 24, 13, 45, 3));
  struct stat st;
  // An ASSERT, since st holds nothing to compare with when lstat fails.
  ASSERT_EQ(::lstat((d + "/five.txt").c_str(), &st), 0);
  EXPECT_EQ(five.dev, st.st_dev);
  EXPECT_EQ(five.ino, st.st_ino);

  EXPECT_EQ(entries.at("sub").attr, kAttrDirectory);
  // A directory counts as empty, whatever size the file system reports for it.
  EXPECT_EQ(entries.at("sub").size, 0u);
  EXPECT_EQ(entries.at(".hidden").attr, kAttrHidden | kAttrArchive);
  // A link is never followed: its own entry, sized by its text, a file even when it names a directory.
  EXPECT_EQ(entries.at("link").size, 14u);
  EXPECT_EQ(entries.at("link").attr, kAttrArchive);
  EXPECT_EQ(entries.at("dirlink").attr, kAttrArchive);
  EXPECT_EQ(entries.at("fifo").attr, kAttrArchive | kAttrSystem);
  EXPECT_EQ(entries.at("sock").attr, kAttrArchive | kAttrSystem);
  // Only the low 32 bits of a size are kept.
  EXPECT_EQ(entries.at("two-gib").size, 0x80000000u);
  // 4 GiB + 5 is 4294967301, and taking away 2^32 leaves 5.
  EXPECT_EQ(entries.at("four-gib-and-5").size, 5u);
}

// The names alone come to about 460 KB: 3000 times 150 characters of padding plus one to four
// digits. Comparing whole sets shows a name lost or garbled between two reads, and entriesByName
// catches one that is delivered twice.
TEST(ReadEntries, ReadsDirectoriesLargerThanOneBuffer) {
  fixture::TempDir tmp;
  const std::string padding(150, 'x');
  std::set<std::string> names;
  for (int i = 0; i < 3000; ++i) {
    names.insert(std::to_string(i) + padding);
    testsupport::writeFile(tmp / (std::to_string(i) + padding), "");
  }
  std::set<std::string> got;
  for (const auto &[name, e] : entriesByName(tmp.path())) got.insert(name);
  EXPECT_EQ(got, names);
}

TEST(DirHandle, OpensOnlyRealDirectories) {
  fixture::TempDir tmp;
  fixture::makeDir(tmp / "sub");
  testsupport::writeFile(tmp / "file", "x");
  fixture::check(::symlink("sub", (tmp / "link").c_str()) == 0, "symlink");

  const DirHandle parent = DirHandle::openPath(tmp.path());
  ASSERT_TRUE(parent.valid());
  EXPECT_FALSE(DirHandle::openPath(tmp / "missing").valid());
  EXPECT_FALSE(DirHandle::openPath(tmp / "link").valid()) << "a link to a directory is not followed";
  EXPECT_FALSE(DirHandle::openChild(parent, "file").valid());
  EXPECT_FALSE(DirHandle::openChild(parent, "link").valid());
  // A default-constructed handle holds no directory, so nothing opens below it, not even a name
  // that exists under parent.
  EXPECT_FALSE(DirHandle::openChild(DirHandle(), "sub").valid());

  const DirHandle sub = DirHandle::openChild(parent, "sub");
  ASSERT_TRUE(sub.valid());
  struct stat st;
  ASSERT_EQ(::stat((tmp / "sub").c_str(), &st), 0);
  // Device and inode together identify a directory, so the handle must report the same pair as
  // stat on the path.
  EXPECT_EQ(sub.dev(), st.st_dev);
  EXPECT_EQ(sub.ino(), st.st_ino);
  EXPECT_FALSE(sub.readOnlyFileSystem());

  // Three stale entries go in, so that the empty vector afterwards proves a failed read clears its
  // output.
  std::vector<DirEntry> entries(3);
  EXPECT_FALSE(readEntries(DirHandle(), false, entries));
  EXPECT_TRUE(entries.empty());
}

TEST(DirHandle, SeesAReadOnlyFileSystem) {
  fixture::TempDir tmp;
  const std::string mountPoint = tmp / "cd";
  fixture::makeDir(mountPoint);
  // The child's findings come back as one text in outcome.report, and the comparison is made out
  // here.
  const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, [&] {
    // Mounted writable at first, because the two entries have to be created before the file system
    // is locked.
    fixture::mountOrSkip("tmpfs", mountPoint, "tmpfs", 0);
    testsupport::writeFile(mountPoint + "/f", "x");
    fixture::makeDir(mountPoint + "/d");
    // MS_REMOUNT changes the flags of the mount already there and keeps its files. Without it a
    // new, empty tmpfs would cover them.
    fixture::mountOrSkip("tmpfs", mountPoint, "tmpfs", MS_REMOUNT | MS_RDONLY);
    const DirHandle dir = DirHandle::openPath(mountPoint);
    std::vector<DirEntry> entries;
    readEntries(dir, dir.readOnlyFileSystem(), entries);
    std::map<std::string, std::uint32_t> attrs;
    for (const DirEntry &e : entries) attrs[e.name] = e.attr;
    // operator[] gives 0 for a name that was not read, so a missing entry appears in the report as
    // "d=0" or "f=0" and fails the comparison.
    return std::string(dir.readOnlyFileSystem() ? "read-only" : "writable") + " d=" + std::to_string(attrs["d"]) +
           " f=" + std::to_string(attrs["f"]);
  });
  // Where mounting is not possible the test is skipped, not failed.
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_EQ(outcome.report,
            "read-only d=" + std::to_string(kAttrDirectory | kAttrReadOnly) + " f=" + std::to_string(kAttrReadOnly));
}

}  // namespace
