// A catalog whose bytes after some point are one endless line (the zeros a crash or a failed
// copy leaves) costs no reader more than a bound of memory: each line keeps at most its first
// bytes, whatever the reader.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "catalog/loader.h"
#include "catalog/record_reader.h"
#include "catalog/records.h"
#include "catalog/shelf.h"
#include "catalog/shelf_search.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::crlf;

// A line larger than the memory a reading child may take beyond what it has (see readBounded):
// a reader that kept the line whole could not.
constexpr off_t kHugeLine = off_t(256) << 20;
constexpr std::size_t kMemoryToSpare = std::size_t(160) << 20;

std::size_t addressSpaceInUse() {
  std::FILE *statm = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (statm != nullptr) {
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * std::size_t(::sysconf(_SC_PAGESIZE));
}

// Runs a reader in a child stopped after a few seconds and, where the address space can be
// limited, with little more memory than it already has.
std::string readBounded(const std::function<std::string()> &read) {
  return fixture::runInChild({},
                             [&] {
                               ::alarm(20);
                               if (fixture::kAddressSpaceCanBeLimited) {
                                 const rlim_t limit = addressSpaceInUse() + kMemoryToSpare;
                                 const rlimit bound{limit, limit};
                                 ::setrlimit(RLIMIT_AS, &bound);
                               }
                               return read();
                             })
      .report;
}

// Writes `before`, then `zeros` zero bytes (a sparse file: nothing reaches the disk), then `after`.
void writeWithZeros(const std::string &path, const std::string &before, off_t zeros, const std::string &after) {
  testsupport::writeFile(path, before);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  fixture::check(fd >= 0, "open");
  fixture::check(::ftruncate(fd, off_t(before.size()) + zeros) == 0, "ftruncate");
  fixture::check(::pwrite(fd, after.data(), after.size(), off_t(before.size()) + zeros) == ssize_t(after.size()),
                 "pwrite");
  ::close(fd);
}

const std::string kGoodEntries = crlf({"a.txt", "1", "1.1.2000", " -a--", "b.txt", "2", "1.1.2000", " -a--", ""});

class BoundedLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A zero-filled tail with no line end: the whole rest of the file is the first line after
    // the header.
    writeWithZeros(m_tmp / "tail.cd", crlf({"desc", "owner", "x.txt", "1", "1.1.2000", " -a--"}), kHugeLine, "");
    // A description of over a GiB, then entries.
    writeWithZeros(m_tmp / "header.cd", "", kHugeLine, "\r\nowner\r\n" + kGoodEntries);
    // A name of over a GiB in the middle: it keeps its first bytes, and the entries after it load.
    writeWithZeros(m_tmp / "name.cd", crlf({"desc", "owner"}), kHugeLine,
                   crlf({"", "5", "1.1.2000", " -a--"}) + kGoodEntries);
    testsupport::writeFile(m_tmp / "good.cd", crlf({"desc", "owner"}) + kGoodEntries);
  }

  fixture::TempDir m_tmp;
};

TEST_F(BoundedLinesTest, TheLoaderKeepsTheStartOfEachLine) {
  const struct {
    const char *file;
    const char *expected;
  } cases[] = {
      {"tail.cd", "records 2, names x.txt|65536"},  // the zeros are the next name, cut
      {"header.cd", "records 3, names a.txt|b.txt"},
      {"name.cd", "records 4, names 65536|a.txt|b.txt"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(readBounded([&] {
                catalog::LoadCatalog(m_tmp / c.file);
                std::string names;
                for (std::int32_t i = 1; i <= catalog::RecordCount; ++i) {
                  const catalog::RecordName &name = catalog::Records[i].Name;
                  if (name.empty()) continue;
                  if (!names.empty()) names += '|';
                  // A name of zeros is told by its length.
                  names += name.front() == '\0' ? std::to_string(name.size()) : name.str();
                }
                return "records " + std::to_string(catalog::RecordCount) + ", names " + names;
              }),
              c.expected);
  }
}

TEST_F(BoundedLinesTest, TheHeaderReadersKeepTheStartOfADescription) {
  EXPECT_EQ(readBounded([&] {
              const auto header = catalog::ReadCatalogHeader(m_tmp / "header.cd");
              catalog::RecordReader reader;
              reader.open(m_tmp / "header.cd", catalog::kMaxKeptLineBytes);
              return std::to_string(header.first.size()) + " " + header.second + " " +
                     std::to_string(reader.description().size()) + " " + reader.owner();
            }),
            std::to_string(catalog::kHeaderLineKept) + " owner 65536 owner");
}

// Every worker of a shelf search reads such catalogs side by side; the other catalogs' hits
// are all there.
TEST_F(BoundedLinesTest, TheShelfSearchReadsBesideThem) {
  EXPECT_EQ(readBounded([&] {
              fixture::check(::chdir(m_tmp.path().c_str()) == 0, "chdir");
              catalog::ShelfSearch search({"tail", "good", "header", "name", "good"}, "*.txt", 100, 4);
              search.wait();
              std::vector<catalog::ShelfHit> hits;
              const catalog::ShelfSearchProgress progress = search.take(hits);
              std::string text = std::to_string(progress.unreadable) + " unreadable:";
              for (const catalog::ShelfHit &hit : hits) text += " " + std::to_string(hit.catalog) + hit.hit.name;
              return text;
            }),
            "0 unreadable: 0x.txt 1a.txt 1b.txt 2a.txt 2b.txt 3a.txt 3b.txt 4a.txt 4b.txt");
}

}  // namespace
