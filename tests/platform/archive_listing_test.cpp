// Listing what archives hold: by ending the reading it costs, the members of each format as the
// tools that made them wrote them, and archives that are damaged, capped or hostile.
#include "platform/archive_listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>

#include "tests/support/archive_fixture.h"

namespace {

using platform::ArchiveListingStatus;
using platform::ArchiveReading;

struct Listed {
  platform::ArchiveListing listing;
  std::map<std::string, platform::ArchiveMember> members;
};

// Lists the file as the ending of `asName` says.
Listed listFile(const std::string &path, const std::string &asName, std::uint64_t cap = 1000) {
  Listed out;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("open " + path);
  out.listing = platform::listArchive(fd, asName, cap, [&](const platform::ArchiveMember &m) {
    out.members[m.path] = m;
    return true;
  });
  ::close(fd);
  return out;
}

TEST(ArchiveListing, TheEndingSaysWhatAListingCosts) {
  const std::pair<const char *, ArchiveReading> cases[] = {
      {"a.zip", ArchiveReading::Directory},  {"FOTKY.ZIP", ArchiveReading::Directory},
      {"x.7z", ArchiveReading::Directory},   {"disk.iso", ArchiveReading::Directory},
      {"b.tar", ArchiveReading::Whole},      {"b.tar.gz", ArchiveReading::Whole},
      {"b.TGZ", ArchiveReading::Whole},      {"b.tar.zst", ArchiveReading::Whole},
      {"b.gz", ArchiveReading::None},        {"a.zip.txt", ArchiveReading::None},
      {".zip", ArchiveReading::None},        {"zip", ArchiveReading::None},
  };
  for (const auto &[name, reading] : cases) EXPECT_EQ(platform::archiveReadingOf(name), reading) << name;
}

TEST(ArchiveListing, EveryFormatListsTheTreeAsItsToolStoredIt) {
  fixture::TempDir dir;
  fixture::makeArchiveTree(dir.path());
  const std::string tree = dir.path() + "/tree";
  fixture::runIn(tree, "zip -r -q ../a.zip .");
  fixture::runIn(tree, "7z a -bd ../a.7z .");
  fixture::runIn(tree, "xorriso -as mkisofs -quiet -R -J -o ../a.iso .");
  fixture::runIn(tree, "tar -czf ../a.tar.gz --sparse .");
  for (const char *name : {"a.zip", "a.7z", "a.iso", "a.tar.gz"}) {
    SCOPED_TRACE(name);
    const Listed listed = listFile(dir.path() + "/" + name, name);
    ASSERT_EQ(listed.listing.status, ArchiveListingStatus::Listed) << listed.listing.error;
    // However the tool wrote them ("./x", "x/", a member "."), paths come in one form.
    std::map<std::string, platform::ArchiveMember> byName = listed.members;
    EXPECT_EQ(byName.size(), 4u);
    ASSERT_TRUE(byName.count("Fotky 2009/léto/pláž.jpg"));
    EXPECT_EQ(byName["Fotky 2009/léto/pláž.jpg"].size, 5u);
    EXPECT_FALSE(byName["Fotky 2009/léto/pláž.jpg"].isDirectory);
    EXPECT_TRUE(byName["Fotky 2009/léto"].isDirectory);
    EXPECT_TRUE(byName.count("Fotky 2009/čtení.txt"));
    EXPECT_TRUE(byName["Fotky 2009/čtení.txt"].hasMtime);
  }
}

TEST(ArchiveListing, AMemberOverFourGibibytesKeepsItsWholeSize) {
  fixture::TempDir dir;
  fixture::makeSparse(dir.path() + "/velký.bin", 5ull << 30);
  fixture::runIn(dir.path(), "tar -czSf big.tgz velký.bin");  // sparse: a few bytes to read
  const Listed listed = listFile(dir.path() + "/big.tgz", "big.tgz");
  ASSERT_EQ(listed.listing.status, ArchiveListingStatus::Listed) << listed.listing.error;
  EXPECT_EQ(listed.members.at("velký.bin").size, 5ull << 30);
}

TEST(ArchiveListing, HostileNamesAreListedAsData) {
  fixture::TempDir dir;
  fixture::makeDir(dir.path() + "/in");
  testsupport::writeFile(dir.path() + "/in/passwd", "x");
  // Absolute and climbing names, as a hostile tool would store them.
  fixture::runIn(dir.path() + "/in", "tar -cf ../h.tar -P --transform='s,^passwd$,../../etc/passwd,' passwd "
                                     "&& tar -rf ../h.tar -P --transform='s,^passwd$,/abs,' passwd");
  fixture::runIn(dir.path() + "/in", "zip -q -P heslo ../enc.zip passwd");
  const Listed hostile = listFile(dir.path() + "/h.tar", "h.tar");
  ASSERT_EQ(hostile.listing.status, ArchiveListingStatus::Listed) << hostile.listing.error;
  EXPECT_TRUE(hostile.members.count("../../etc/passwd"));
  EXPECT_TRUE(hostile.members.count("/abs"));
  // An encrypted zip hides its contents, not its names.
  const Listed encrypted = listFile(dir.path() + "/enc.zip", "enc.zip");
  EXPECT_EQ(encrypted.listing.status, ArchiveListingStatus::Listed) << encrypted.listing.error;
  EXPECT_TRUE(encrypted.members.count("passwd"));
}

TEST(ArchiveListing, DamagedMisnamedAndCappedArchives) {
  fixture::TempDir dir;
  fixture::makeArchiveTree(dir.path());
  fixture::runIn(dir.path() + "/tree", "zip -r -q ../a.zip . && tar -cf ../really-a-tar.zip .");
  fixture::runIn(dir.path(), "head -c 100 a.zip > cut.zip && printf 'no archive' > text.zip && : > empty.zip");
  // A zip is read only as a zip: a tar under its name is no zip, and costs no whole read.
  for (const char *name : {"cut.zip", "text.zip", "really-a-tar.zip", "empty.zip"}) {
    const Listed listed = listFile(dir.path() + "/" + name, name);
    EXPECT_EQ(listed.listing.status, ArchiveListingStatus::Unreadable) << name;
  }
  const Listed capped = listFile(dir.path() + "/a.zip", "a.zip", 2);
  EXPECT_EQ(capped.listing.status, ArchiveListingStatus::Capped);
  EXPECT_EQ(capped.listing.members, 2u);
}

}  // namespace
