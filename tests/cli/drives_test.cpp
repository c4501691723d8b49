// drives: the letters scan and update take, from the mount table the new-catalog dialog reads.
#include <gtest/gtest.h>

#include "platform/drives.h"
#include "platform/volume_facts.h"
#include "tests/support/cli_run.h"

namespace {

class Drives : public ::testing::Test {
 protected:
  void SetUp() override {
    // A blank (escaped), a Windows-1250 name that is no UTF-8, and mounts that get no letter.
    platform::setDrives(platform::DriveTable::fromMountTable(
        "/dev/sda1 / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sr0 /media/jana/MY\\040DISC iso9660 ro 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n"
        "/dev/sdb1 /media/jana/\x8Elu\x9D vfat rw 0 0\n"
        "server:/export /srv/nfs nfs4 rw 0 0\n"));
  }
  void TearDown() override { platform::setDrives(platform::DriveTable::fromMountTable(platform::readMountTable())); }
};

TEST_F(Drives, TextAndJsonListTheLettersInOrder) {
  // The fixture's mount points are none of this machine's: their volumes tell nothing. The root's
  // is the machine's own.
  const platform::VolumeFacts root = platform::volumeFactsOf("/");
  const std::string rootVolume = root.label + "\t" + root.uuid;
  const testsupport::CliResult text = testsupport::runCli({"drives"});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.err, "");
  EXPECT_EQ(text.out,
            "C:\t/\tfixed\t" + rootVolume + "\n"
            "D:\t/media/jana/MY DISC\tcdrom\t\t\n"
            "E:\t/media/jana/Žluť\tremovable\t\t\n"
            "F:\t/srv/nfs\tremote\t\t\n");
  const testsupport::CliResult json = testsupport::runCli({"drives", "--format=json"});
  EXPECT_EQ(json.status, 0);
  const std::string none = ",\"label\":\"\",\"uuid\":\"\"}\n";
  EXPECT_EQ(json.out.substr(json.out.find('\n') + 1),
            "{\"v\":1,\"letter\":\"D\",\"mount_point\":\"/media/jana/MY DISC\",\"type\":\"cdrom\"" + none +
                "{\"v\":1,\"letter\":\"E\",\"mount_point\":\"/media/jana/Žluť\",\"mount_point_bytes\":\"" +
                "L21lZGlhL2phbmEvjmx1nQ==\",\"type\":\"removable\"" + none +
                "{\"v\":1,\"letter\":\"F\",\"mount_point\":\"/srv/nfs\",\"type\":\"remote\"" + none);
}

TEST_F(Drives, AWrongCommandLineIsRefused) {
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"drives", "D"}, "diskarta-cli: příkaz drives nebere argumenty\n"},
      {{"drives", "--format=csv"}, "diskarta-cli: neznámý formát „csv“\n"},
  };
  for (const auto &c : cases) {
    const testsupport::CliResult result = testsupport::runCli(c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
  }
}

}  // namespace
