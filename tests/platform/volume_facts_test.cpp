// The facts of a volume: over a fixture of the system's places (mountinfo, udev's records and
// links, sysfs, a FUSE program's command line), and of real ext4, squashfs and ISO 9660 images
// mounted in a private mount namespace, beside what blkid says of them.
#include "platform/volume_facts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/volume_probe.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using platform::VolumeFacts;
using platform::VolumeFactsRoots;

// The first bytes of an ext4 file system with a UUID and label, as mkfs.ext4 writes them.
std::string ext4Head(std::string_view label) {
  // The superblock starts 1024 bytes into the volume and its numbers are little-endian, so each
  // value below is written low byte first. Whatever is not set stays zero.
  std::string head(4096, '\0');
  char *sb = head.data() + 1024;
  // The magic 0xEF53, low byte first.
  sb[0x38] = 0x53;
  sb[0x39] = static_cast<char>(0xEF);
  sb[0x5C] = 0x04;  // has a journal
  // The extents flag is what sets ext4 apart from ext3, which has a journal too.
  sb[0x60] = 0x40;  // extents
  sb[0x04] = 0x00;
  // The bytes 00 20 read as 0x2000, which is 8192.
  sb[0x05] = 0x20;  // 8192 blocks
  // The block size is stored as a shift: 1024 << 0 is 1024.
  sb[0x18] = 0x00;  // of 1024 bytes
  const unsigned char uuid[16] = {0x3f, 0x1c, 0x0a, 0x2e, 0x9d, 0x4b, 0x4c, 0x55,
                                  0x8e, 0x0f, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f};
  std::copy(uuid, uuid + 16, sb + 0x68);
  // The label field holds 16 bytes and nothing here cuts a longer label, so keep it within that,
  // counted in UTF-8: "ZÁLOHA" takes 7.
  std::copy(label.begin(), label.end(), sb + 0x78);
  return head;
}

// The first bytes of an ISO 9660 image: its primary volume descriptor at sector 16.
std::string isoHead(std::string_view label, std::string_view created, std::string_view modified) {
  // The buffer must reach past the last date: 16 * 2048 + 830 + 16 = 33614 bytes are needed.
  std::string head(platform::kProbeBytes, '\0');
  char *pvd = head.data() + 16 * 2048;
  pvd[0] = 1;
  // ISO 9660 stores this number in both byte orders; only the little-endian half is filled in.
  pvd[80] = 0x10;  // 16 blocks
  // The high byte of the little-endian block size at 128: 0x0800 is 2048.
  pvd[129] = 0x08;  // of 2048 bytes
  std::copy_n("CD001", 5, pvd + 1);
  // The volume name is padded with blanks to its 32 bytes, so a reader has to trim it to get the
  // bare label.
  std::fill_n(pvd + 40, 32, ' ');
  std::copy(label.begin(), label.end(), pvd + 40);
  // Each date is 16 digits, year down to hundredths, then one byte of time zone, which stays zero
  // here.
  std::copy(created.begin(), created.end(), pvd + 813);
  std::copy(modified.begin(), modified.end(), pvd + 830);
  return head;
}

TEST(VolumeProbeTest, ReadsExtAndIso9660AsBlkidNamesThem) {
  const platform::ProbedVolume ext = platform::probeVolumeBytes(ext4Head("ZÁLOHA"));
  EXPECT_EQ(ext.type, "ext4");
  EXPECT_EQ(ext.uuid, "3f1c0a2e-9d4b-4c55-8e0f-1a2b3c4d5e6f");
  EXPECT_EQ(ext.label, "ZÁLOHA");
  EXPECT_EQ(ext.capacity, 8192u * 1024);

  const auto iso = platform::probeVolumeBytes(isoHead("MUJ_DISK", "2026010203040500", "2027010421353600"));
  EXPECT_EQ(iso.type, "iso9660");
  EXPECT_EQ(iso.label, "MUJ_DISK");
  // With both dates set, the modification date makes the UUID, cut as 2027 01 04 21 35 36 00; the
  // creation date of 2026 is not used.
  EXPECT_EQ(iso.uuid, "2027-01-04-21-35-36-00");
  EXPECT_EQ(iso.capacity, 16u * 2048);
  // A modification date of all '0' digits counts as not set, so the creation date takes its place.
  const auto unmodified = platform::probeVolumeBytes(isoHead("X", "2026010203040500", "0000000000000000"));
  EXPECT_EQ(unmodified.uuid, "2026-01-02-03-04-05-00");
}

TEST(VolumeProbeTest, KnowsNothingOfOtherOrShortBytes) {
  EXPECT_EQ(platform::probeVolumeBytes("").type, "");
  EXPECT_EQ(platform::probeVolumeBytes(std::string(100000, 'x')).type, "");
  // Cut at 1100, the head keeps the magic at 1080 but loses the flags, UUID and label that follow,
  // so the magic alone must not be enough.
  EXPECT_EQ(platform::probeVolumeBytes(ext4Head("A").substr(0, 1100)).type, "");
}

TEST(VolumeFactsTest, UdevNamesAreDecoded) {
  EXPECT_EQ(platform::decodeUdevName("Moje\\x20data\\x2fx"), "Moje data/x");
  // An escape with a single hex digit is incomplete and stays as it is written.
  EXPECT_EQ(platform::decodeUdevName("a\\x2"), "a\\x2");
}

// A system of fixture files under a temporary folder, with `disc` as a mount point on it.
class VolumeFactsFixture : public ::testing::Test {
 protected:
  VolumeFactsFixture() {
    // Parents stand before their children in this list; keep that order when adding a folder.
    for (const char *folder : {"disc", "disc/sub", "dev", "dev/disk", "dev/disk/by-uuid", "dev/disk/by-label", "udev",
                               "sys", "sys/block", "sys/devices", "sys/devices/sdb", "sys/devices/sdb/device",
                               "sys/devices/sdb/sdb1", "proc", "proc/4242"})
      fixture::makeDir(m_dir / folder);
    m_roots = {m_dir / "mountinfo", m_dir / "dev/disk", m_dir / "udev", m_dir / "sys/block", m_dir / "proc"};
  }
  // The root mount comes first in the table, so a folder under disc lies on two mounts and the
  // deeper one has to win. The third field, such as 8:17, is the device number under which the
  // tests file udev's record and the sysfs entry.
  void mountInfo(const std::string &line) {
    testsupport::writeFile(m_dir / "mountinfo", "1000001 0 8:1 / / rw - ext4 /dev/root rw\n" + line + "\n");
  }
  // A failed ASSERT leaves only this helper; the test that called it runs on.
  void link(const std::string &target, const std::string &at) { ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0); }
  // An image mounted at disc by a FUSE program with these arguments, which runs on in "/" with
  // the names it was given and holds its image open.
  void fuseMount(const std::string &arguments) {
    // The modification date is unset, so the UUID that the tests expect is made from the creation
    // date.
    testsupport::writeFile(m_dir / "disc.iso", isoHead("MUJ_DISK", "2027010421353600", "0000000000000000"));
    mountInfo("1000090 1000001 0:44 / " + (m_dir / "disc") + " rw - fuse.fuseiso fuseiso rw");
    testsupport::writeFile(m_dir / "proc/4242/cmdline", arguments);
    // With "/" as its working folder, the relative name disc.iso does not lead to the image; the
    // absolute path behind descriptor 5 does.
    link("/", m_dir / "proc/4242/cwd");
    fixture::makeDir(m_dir / "proc/4242/fd");
    // An open file that is not the image, which the search has to pass over.
    link("/dev/null", m_dir / "proc/4242/fd/0");
    link(m_dir / "disc.iso", m_dir / "proc/4242/fd/5");
  }

  fixture::TempDir m_dir;
  VolumeFactsRoots m_roots;
};

TEST_F(VolumeFactsFixture, UdevsRecordTellsUuidLabelModelAndSerial) {
  mountInfo("1000090 1000001 8:17 / " + (m_dir / "disc") + " rw - vfat /dev/sdb1 rw");
  // The two labels differ: the plain one has an underscore where the encoded one has \x20. The
  // expected "Moje data" shows that the encoded one is used.
  testsupport::writeFile(m_dir / "udev/b8:17", "S:disk/by-uuid/AB12-CD34\nE:ID_FS_UUID=AB12-CD34\n"
                                               "E:ID_FS_LABEL=Moje_data\nE:ID_FS_LABEL_ENC=Moje\\x20data\n"
                                               "E:ID_MODEL=Flash_Disk\nE:ID_SERIAL_SHORT=0123ABC\n");
  const VolumeFacts f = platform::volumeFactsOf(m_dir / "disc/sub", m_roots);
  EXPECT_EQ(f.mountPoint, m_dir / "disc");
  EXPECT_EQ(f.folderWithin, "sub");
  EXPECT_EQ(f.source, "/dev/sdb1");
  EXPECT_EQ(f.fsType, "vfat");
  EXPECT_EQ(f.uuid, "AB12-CD34");
  EXPECT_EQ(f.label, "Moje data");
  EXPECT_EQ(f.model, "Flash_Disk");
  EXPECT_EQ(f.serial, "0123ABC");
  // The room is that of the real file system under the temporary folder, so only its plausibility
  // can be checked.
  EXPECT_TRUE(f.capacity.has_value() && *f.capacity > 0);
  EXPECT_TRUE(f.freeBytes.has_value() && *f.freeBytes <= *f.capacity);
}

TEST_F(VolumeFactsFixture, WithoutUdevTheLinksTheDiskOfAPartitionAndItsOwnBlocksTell) {
  // The device is a file here; its links, sysfs entry and first blocks stand for the system's.
  testsupport::writeFile(m_dir / "dev/sdb1", ext4Head("ZKOUSKA"));
  mountInfo("1000090 1000001 8:17 / " + (m_dir / "disc") + " rw - ext4 " + (m_dir / "dev/sdb1") + " rw");
  // This name differs from the superblock's ZKOUSKA, so the label found tells which of the two was
  // used. There is no such link for the UUID.
  link("../../sdb1", m_dir / "dev/disk/by-label/Z\\x20K");
  // Model and serial stand in the disk's folder, one level above the partition's, and can be
  // reached only by following the 8:17 link and going up from there.
  testsupport::writeFile(m_dir / "sys/devices/sdb/sdb1/partition", "1\n");
  // The padding blanks and the line end must not show up in the model.
  testsupport::writeFile(m_dir / "sys/devices/sdb/device/model", "Flash Disk      \n");
  testsupport::writeFile(m_dir / "sys/devices/sdb/device/serial", "XYZ\n");
  link(m_dir / "sys/devices/sdb/sdb1", m_dir / "sys/block/8:17");
  const VolumeFacts f = platform::volumeFactsOf(m_dir / "disc", m_roots);
  EXPECT_EQ(f.folderWithin, "");  // the volume's root itself
  EXPECT_EQ(f.label, "Z K");                                    // the link comes first
  EXPECT_EQ(f.uuid, "3f1c0a2e-9d4b-4c55-8e0f-1a2b3c4d5e6f");  // no link: the superblock
  EXPECT_EQ(f.model, "Flash Disk");
  EXPECT_EQ(f.serial, "XYZ");
}

TEST_F(VolumeFactsFixture, AFuseMountIsReadThroughTheImageItsProgramWasGiven) {
  // The arguments are separated by NUL bytes, so the length is given: 8 + 3 + 9 + 5 = 25. Without
  // it the string would end after "fuseiso"; count again when changing an argument.
  fuseMount(std::string("fuseiso\0-p\0disc.iso\0disc\0", 25));
  const VolumeFacts f = platform::volumeFactsOf(m_dir / "disc", m_roots);
  EXPECT_EQ(f.source, m_dir / "disc.iso");
  EXPECT_EQ(f.fsType, "iso9660");
  EXPECT_EQ(f.label, "MUJ_DISK");
  EXPECT_EQ(f.uuid, "2027-01-04-21-35-36-00");
}

TEST_F(VolumeFactsFixture, AFuseProgramOfAnotherMountPointIsPassedOver) {
  fuseMount(std::string("fuseiso\0disc.iso\0other/disc2\0", 29));
  const VolumeFacts f = platform::volumeFactsOf(m_dir / "disc", m_roots);
  // With no matching program the source stays as mountinfo names it, and no label is read from the
  // image.
  EXPECT_EQ(f.source, "fuseiso");
  EXPECT_EQ(f.label, "");
}

TEST_F(VolumeFactsFixture, AFuseProgramOfAnotherMountNamespaceIsPassedOver) {
  fuseMount(std::string("fuseiso\0disc.iso\0disc\0", 22));
  // The earlier tests have no ns links and their program is accepted, so a namespace excludes a
  // program only when both links are there and differ.
  fixture::makeDir(m_dir / "proc/self");
  fixture::makeDir(m_dir / "proc/self/ns");
  fixture::makeDir(m_dir / "proc/4242/ns");
  link("mnt:[4026531841]", m_dir / "proc/self/ns/mnt");
  link("mnt:[4026532999]", m_dir / "proc/4242/ns/mnt");
  EXPECT_EQ(platform::volumeFactsOf(m_dir / "disc", m_roots).label, "");
  // symlink does not replace an existing name, so the old link has to go first.
  ASSERT_EQ(::unlink((m_dir / "proc/4242/ns/mnt").c_str()), 0);
  link("mnt:[4026531841]", m_dir / "proc/4242/ns/mnt");
  EXPECT_EQ(platform::volumeFactsOf(m_dir / "disc", m_roots).label, "MUJ_DISK");
}

TEST_F(VolumeFactsFixture, AFolderOnNoKnownMountHasOnlyItsRoom) {
  testsupport::writeFile(m_dir / "mountinfo", "garbage\n");
  const VolumeFacts f = platform::volumeFactsOf(m_dir / "disc", m_roots);
  EXPECT_EQ(f.mountPoint, "");
  EXPECT_EQ(f.uuid, "");
  // The room is asked of the folder itself and needs no entry in mountinfo.
  EXPECT_TRUE(f.capacity.has_value());
}

// What blkid reports of an image: KEY="VALUE" pairs.
std::string blkidValue(const std::string &image, const std::string &key) {
  // -p probes the image itself instead of asking blkid's cache, and -o value prints the bare
  // value. The path stands in single quotes, so it must not contain one.
  const std::string command = "blkid -p -s " + key + " -o value '" + image + "' 2>/dev/null";
  FILE *pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  char line[256] = {};
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  ::pclose(pipe);
  std::string value = got ? line : "";
  if (value.ends_with('\n')) value.pop_back();
  return value;
}

// True only for exit status 0; a missing tool also gives false, which the test below turns into a
// skip. In a chain with && the redirection covers the last command only.
bool run(const std::string &command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

struct RealImage {
  const char *what;
  const char *make;   // makes image "img" of folder "src" in the working folder
  const char *mount;  // mounts it on "mnt"
  const char *fsType;
  const char *label;
  bool hasUuid;
};

class RealImageTest : public ::testing::TestWithParam<RealImage> {};

TEST_P(RealImageTest, FactsAreThoseBlkidAndStatvfsTell) {
  const RealImage &c = GetParam();
  fixture::TempDir dir;
  fixture::makeDir(dir / "src");
  fixture::makeDir(dir / "mnt");
  // These 100000 bytes are the lower bound for the capacity checked below.
  testsupport::writeFile(dir / "src/soubor.txt", std::string(100000, 'x'));
  const std::string cd = "cd '" + dir.path() + "' && ";
  if (!run(cd + c.make)) GTEST_SKIP() << "cannot make the image: " << c.make;
  // The image is mounted in a child with its own mounts, and the facts come back as one line of
  // text, to be compared out here.
  const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, [&] {
    if (!run(cd + c.mount)) throw fixture::SkipChild(std::string("cannot mount: ") + c.mount);
    const VolumeFacts f = platform::volumeFactsOf(dir / "mnt");
    // The facts are already read, so the mount may go. The result is ignored, since fusermount
    // does not undo the loop mounts.
    run(cd + "fusermount -u mnt");
    // A missing capacity is written as 0 and so fails the lower bound below.
    return f.mountPoint + "|" + f.fsType + "|" + f.label + "|" + f.uuid + "|" + f.source + "|" +
           std::to_string(f.capacity.value_or(0)) + "|" + std::to_string(f.freeBytes.value_or(0));
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  const std::string uuid = c.hasUuid ? blkidValue(dir / "img", "UUID") : "";
  if (c.hasUuid) {
    // An empty UUID here would make the comparison expect none from the code under test.
    ASSERT_FALSE(uuid.empty()) << "blkid sees no UUID";
  }
  std::string want = dir / "mnt";
  // The expected text stops before the source, which for a loop mount is whichever loop device was
  // free.
  want += std::string("|") + c.fsType + "|" + c.label + "|" + uuid + "|";
  EXPECT_TRUE(outcome.report.starts_with(want)) << c.what << "\n" << outcome.report << "\n" << want;
  // The capacity: at least the file, not beyond the image; nothing free on a read-only image.
  const std::string rest = outcome.report.substr(outcome.report.find('|', want.size()) + 1);
  // The rest is "capacity|free", and stoull stops at the bar: "8000000|0" gives 8000000.
  const std::uint64_t capacity = std::stoull(rest);
  EXPECT_GE(capacity, 100000u) << c.what;
  // 16 << 20 is 16 MiB, twice the 8 MiB ext4 image.
  EXPECT_LE(capacity, 16u << 20) << c.what;
  // ext4 is mounted writable and may have free blocks, so it is left out.
  if (std::string(c.fsType) != "ext4") {
    EXPECT_TRUE(rest.ends_with("|0")) << c.what << ": " << rest;
  }
}

// The test names go by position in this list: 0 is ext4, 1 is squashfs, anything later iso9660.
// Reordering or adding an image means changing the naming function too, as GoogleTest requires
// unique names.
INSTANTIATE_TEST_SUITE_P(
    Images, RealImageTest,
    ::testing::Values(
        RealImage{"ext4", "truncate -s 8M img && mkfs.ext4 -q -L ZKOUSKA -d src img", "mount -o loop img mnt", "ext4",
                  "ZKOUSKA", true},
        RealImage{"squashfs", "mksquashfs src img -quiet -noappend", "mount -o loop img mnt", "squashfs", "", false},
        RealImage{"iso via fuseiso", "xorriso -as mkisofs -quiet -V MUJ_DISK -o img src", "fuseiso img mnt", "iso9660",
                  "MUJ_DISK", true}),
    [](const auto &info) { return std::string(info.index == 0 ? "ext4" : info.index == 1 ? "squashfs" : "iso9660"); });

}  // namespace
