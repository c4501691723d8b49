// The import of ncdu exports: the versions ncdu has written, gzip, hard links, entries without
// a date, 10000 levels, and files that are no such export, which must leave the old catalog.
#include "catalog/import_ncdu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cerrno>
#include <string>

#include "platform/byte_stream.h"
#include "platform/file_ops.h"
#include "platform/locale_formats.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/export_fixture.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::catalogLines;
using testsupport::Lines;
using testsupport::readFile;
using testsupport::writeFile;

// The literal 1577880000 in kHead and in the gzip test's entry spells this same value, so
// dateOf(kTime) is also the date expected there.
constexpr std::time_t kTime = 1577880000;  // 1.1.2020 12:00:00 UTC

// Expected dates are formatted with the formats of the current locale instead of being written
// out, so the comparisons do not depend on the machine's date format.
std::string dateOf(std::time_t t) { return platform::DateFormatter(platform::LocaleFormats::fromLocale()).format(t); }

using ImportNcduTest = testsupport::InTempWorkingDir;

// Opens the outer array and stops after the header's comma. Each user appends the root directory's
// array and one more "]". Its length also counts towards the byte offsets expected in the error
// tests.
const std::string kHead = "[1,2,{\"progname\":\"ncdu\",\"progver\":\"1.18\",\"timestamp\":1577880000},\n";

TEST_F(ImportNcduTest, ReadsWhatEachVersionOfNcduWrites) {
  const std::string t = std::to_string(kTime);
  // An entry takes four lines of a catalog: name, size, date and attributes.
  const Lines fileA = {"a.txt", "3", dateOf(kTime), " -a--"};
  const struct {
    const char *what;
    std::string json;
    // What must follow the description and owner lines. An empty string closes a listing, so a
    // tree that ends in an empty subdirectory ends in two of them. The attributes follow from the
    // mode: 33060 is octal 100444, which has no write bit and gives " ra--", while 33188 is octal
    // 100644 and gives " -a--". A size keeps its low 32 bits as a signed number: 3221225472 -
    // 4294967296 = -1073741824, and 4294967301 - 4294967296 = 5.
    Lines listing;
  } cases[] = {
      {"minor 0: names and sizes only; no date, no mode",
       "[1,0,{\"progname\":\"ncdu\",\"progver\":\"1.9\",\"timestamp\":1},\n"
       "[{\"name\":\"/srv\",\"asize\":4096,\"dsize\":4096,\"dev\":2049},\n"
       "{\"name\":\"a.txt\",\"asize\":3,\"dsize\":4096,\"ino\":12},\n"
       "[{\"name\":\".cache\",\"asize\":4096,\"dsize\":4096}]]]",
       {"a.txt", "3", dateOf(0), " -a--", ".cache", "0", dateOf(0), "d--h-", "", ""}},
      {"minor 1: the extended mode's uid, gid, mode and mtime",
       "[1,1,{},[{\"name\":\"/srv\",\"mode\":16877,\"mtime\":" + t +
           "},\n"
           "{\"name\":\"a.txt\",\"asize\":3,\"uid\":0,\"gid\":0,\"mode\":33188,\"mtime\":" +
           t +
           "},\n"
           "{\"name\":\"ro\",\"asize\":5,\"mode\":33060,\"mtime\":" +
           t +
           "},\n"
           "{\"name\":\"fifo\",\"mode\":4516,\"mtime\":" +
           t +
           ",\"notreg\":true},\n"
           "[{\"name\":\"locked\",\"mode\":16749,\"mtime\":" +
           t + ",\"read_error\":true}]]]",
       {"a.txt", "3", dateOf(kTime), " -a--", "ro", "5", dateOf(kTime), " ra--", "fifo", "0", dateOf(kTime), " -a-s",
        "locked", "0", dateOf(kTime), "dr---", "", ""}},
      {"minor 2: hard links under each name with their size, nlink read past",
       kHead +
           "[{\"name\":\"/srv\"},\n"
           "{\"name\":\"a.txt\",\"asize\":3,\"mtime\":" +
           t +
           ",\"ino\":7,\"hlnkc\":true,\"nlink\":2},\n"
           "{\"name\":\"b.txt\",\"asize\":3,\"mtime\":" +
           t + ",\"ino\":7,\"hlnkc\":true,\"nlink\":2}]]",
       {"a.txt", "3", dateOf(kTime), " -a--", "b.txt", "3", dateOf(kTime), " -a--", ""}},
      {"sizes of 4 GiB and more to their low 32 bits; escapes; unknown keys of any shape",
       kHead +
           "[{\"name\":\"/srv\",\"x\":{\"y\":[1,[2]]}},\n"
           "{\"name\":\"big\",\"asize\":3221225472,\"mtime\":" +
           t +
           "},\n"
           "{\"name\":\"huge\",\"asize\":4294967301,\"mtime\":" +
           t +
           "},\n"
           "{\"name\":\"a\\\\b\\u010d\\ud83d\\ude00\",\"asize\":1,\"mtime\":" +
           t + ",\"future\":[{}]}]]",
       {"big", "-1073741824", dateOf(kTime), " -a--", "huge", "5", dateOf(kTime), " -a--", "a?bč\xF0\x9F\x98\x80", "1",
        dateOf(kTime), " -a--", ""}},
      {"a directory on another file system, which ncdu did not enter, gets an empty listing",
       kHead + "[{\"name\":\"/\"},{\"name\":\"mnt\",\"excluded\":\"otherfs\",\"mode\":16877,\"mtime\":" + t + "}]]",
       {"mnt", "0", dateOf(kTime), "d----", "", ""}},
      {"a later minor version", "[1,3,{},[{\"name\":\"/\"},{\"name\":\"a.txt\",\"asize\":3,\"mtime\":" + t + "}]]",
       testsupport::concat({fileA, {""}})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("in.json", c.json);
    // From the second case on, Imported.cd already exists. Each call in these tests that may meet
    // an existing catalog passes true as the last argument; the calls that write a fresh name
    // leave it out.
    catalog::importNcdu("in.json", "Imported", std::nullopt, "me", true);
    const Lines lines = catalogLines("Imported.cd");
    // Stops the test before the indexing and the begin() + 2 below could run past a shorter
    // result.
    ASSERT_GE(lines.size(), 2u);
    // Without a given description the import makes one itself. rfind with position 0 tests only
    // the beginning, so the root's full name and whatever follows it stay open.
    EXPECT_EQ(lines[0].rfind("ncdu: /", 0), 0u);
    EXPECT_EQ(lines[1], "me");
    EXPECT_EQ(Lines(lines.begin() + 2, lines.end()), c.listing);
  }
}

// Names no catalog can hold as they are: the bytes that would break a line, a path or a
// NUL-separated list become "?", as a scan maps them; "." and ".." are refused where they stand.
TEST_F(ImportNcduTest, NamesACatalogCannotHold) {
  const struct {
    // Spliced between the quotes of a JSON string, so two layers of escapes apply: the C++ literal
    // a\\\\b puts a\\b into the file, JSON reads that as a\b, and the catalog must hold a?b.
    const char *json;
    std::string stored;
  } mapped[] = {
      {"a\\u0000b", "a?b"}, {"/", "?"},          {"x/y", "x?y"},       {"a\\\\b", "a?b"},
      {"\\r\\n\\u001a", "???"}, {"...", "..."}, {".hidden", ".hidden"}, {"?", "?"},
  };
  for (const auto &c : mapped) {
    SCOPED_TRACE(c.json);
    writeFile("in.json", kHead + "[{\"name\":\"/\"},{\"name\":\"" + c.json + "\",\"asize\":1}]]");
    catalog::importNcdu("in.json", "Names", std::nullopt, "", true);
    const Lines lines = catalogLines("Names.cd");
    ASSERT_GE(lines.size(), 3u);
    // Index 2 is the first entry's name, right behind description and owner.
    EXPECT_EQ(lines[2], c.stored);
  }
  const std::string oldCatalog = testsupport::crlf({"old", "", "keep.txt", "1", "1.1.2000", " -a--", ""});
  for (const std::string name : {".", ".."}) {
    SCOPED_TRACE(name);
    // Written anew each round, because the loop above left an imported Names.cd under this name.
    writeFile("Names.cd", oldCatalog);
    // Ends exactly where the refused entry's "{" will stand, so its size is the offset the error
    // must report. The entry lies in a subdirectory, so the failure comes after part of the tree
    // has been read.
    const std::string before = kHead + "[{\"name\":\"/\"},[{\"name\":\"d\"},";
    writeFile("in.json", before + "{\"name\":\"" + name + "\"}]]]");
    try {
      catalog::importNcdu("in.json", "Names", std::nullopt, "", true);
      // A non-fatal failure: the comparison of the old catalog below still runs.
      ADD_FAILURE() << "imported";
    } catch (const catalog::JsonError &e) {
      EXPECT_EQ(e.offset(), before.size()) << e.what();
    }
    EXPECT_EQ(readFile("Names.cd"), oldCatalog);
  }
}

// The same export gzip-compressed, as `ncdu -o- | gzip` writes it, in two members.
TEST_F(ImportNcduTest, ReadsAGzipCompressedExport) {
  const std::string json = kHead + "[{\"name\":\"/srv\"},{\"name\":\"a.txt\",\"asize\":3,\"mtime\":1577880000}]]";
  // With false the file takes the bytes as they come, since each GzipSink compresses its own part.
  // The damaged-data test passes true and gets a gzip file from plain bytes.
  platform::replaceFileBytes("in.json.gz", false, [&](platform::ByteSink &file) {
    // The cut after 20 bytes falls inside the string "ncdu" of the header, so the reader has to
    // carry a half-read token from one member into the next.
    for (const std::string &part : {json.substr(0, 20), json.substr(20)}) {
      platform::GzipSink member(file);
      member.write(part);
      member.finish();
    }
  });
  const catalog::NcduImport result = catalog::importNcdu("in.json.gz", "Z", "Popis", "");
  EXPECT_EQ(result.rootName, "/srv");
  // The root directory is not counted as an entry, only a.txt.
  EXPECT_EQ(result.entries, 1u);
  EXPECT_EQ(catalogLines("Z.cd"), (Lines{"Popis", "", "a.txt", "3", dateOf(kTime), " -a--", ""}));
}

// 10000 directories, one in the other: read without recursion, every listing closed.
TEST_F(ImportNcduTest, ReadsTenThousandLevels) {
  constexpr int kDepth = 10000;
  std::string json = kHead + "[{\"name\":\"/deep\"}";
  for (int i = 0; i < kDepth; ++i) json += ",[{\"name\":\"d\",\"mtime\":1577880000}";
  json += ",{\"name\":\"f\",\"asize\":1,\"mtime\":1577880000}";
  // One bracket for each of the 10000 directories and one for the root, then the last one for the
  // outer array.
  json += std::string(kDepth + 1, ']') + "]";
  writeFile("deep.json", json);
  EXPECT_EQ(catalog::importNcdu("deep.json", "Deep", std::nullopt, "").entries, kDepth + 1u);
  const Lines lines = catalogLines("Deep.cd");
  // Two header lines, four lines for each of 10001 entries (the directories and f), and 10001
  // empty lines closing the directories and the root: 2 + 40004 + 10001 = 50007.
  ASSERT_EQ(lines.size(), 2u + 4 * (kDepth + 1) + kDepth + 1);
  EXPECT_EQ(lines[2 + 4 * kDepth], "f");
  EXPECT_EQ(lines.back(), "");
  // The last line before the 10001 closing ones is f's attribute line: 50007 - 10002 = 40005,
  // three behind its name at 40002.
  EXPECT_EQ(lines[lines.size() - kDepth - 2], " -a--");
}

// Anything that is not an export of major version 1 writes nothing and says at which byte it
// broke; the old catalog of that name stays as it was.
TEST_F(ImportNcduTest, RefusesWhatIsNoExportAndKeepsTheOldCatalog) {
  const std::string good = kHead + "[{\"name\":\"/srv\"},{\"name\":\"a.txt\",\"asize\":3}]]";
  const struct {
    const char *what;
    std::string data;
    // Counted from 0. Truncated input reports its own length. A missing name reports the start of
    // its entry: in that case the root's "{" is byte 9, its "}" byte 20, the comma 21 and the
    // nameless entry 22. Blanks behind the export are skipped, so " x" reports the x.
    std::uint64_t offset;
  } cases[] = {
      {"major version 2", "[2,0,{},[{\"name\":\"/\"}]]", 1},
      {"cut off inside an entry", good.substr(0, good.size() - 8), good.size() - 8},
      {"cut off after the last entry", good.substr(0, good.size() - 1), good.size() - 1},
      {"a comma before a closing bracket", "[1,2,{},[{\"name\":\"/\"},]]", 22},
      {"an entry without a name", "[1,2,{},[{\"name\":\"/\"},{\"asize\":1}]]", 22},
      {"a size that is text", "[1,2,{},[{\"name\":\"/\"},{\"name\":\"a\",\"asize\":\"1\"}]]", 42},
      {"something behind the export", good + " x", good.size() + 1},
      {"an empty file", "", 0},
      {"a catalog file", "Popis\r\nVlastník\r\n\r\n", 0},
  };
  const std::string oldCatalog = testsupport::crlf({"old", "", "keep.txt", "1", "1.1.2000", " -a--", ""});
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Old.cd", oldCatalog);
    writeFile("bad.json", c.data);
    try {
      catalog::importNcdu("bad.json", "Old", std::nullopt, "", true);
      ADD_FAILURE() << "imported";
    } catch (const catalog::JsonError &e) {
      EXPECT_EQ(e.offset(), c.offset) << e.what();
    }
    EXPECT_EQ(readFile("Old.cd"), oldCatalog);
    // Only Old.cd and bad.json may remain; a partly written file left behind by the failed import
    // would be a third.
    EXPECT_EQ(fixture::filesIn(m_tmp.path()).size(), 2u);
  }
  // Damaged gzip data, cut off or with a wrong check: an error about the input, whose unpacked
  // bytes may be whole JSON (a cut inside the 8-byte trailer of CRC and length).
  platform::replaceFileBytes("whole.gz", true, [&](platform::ByteSink &out) { out.write(good); });
  const std::string packed = readFile("whole.gz");
  // Start of the trailer: four bytes of CRC, then four of length. The cuts and flips below are
  // placed relative to it.
  const std::size_t trailer = packed.size() - 8;
  // Changes the lowest bit of one byte in a copy, so the file keeps its size and only the check
  // value is wrong.
  const auto flipped = [&](std::size_t at) {
    std::string damaged = packed;
    damaged[at] = static_cast<char>(damaged[at] ^ 1);
    return damaged;
  };
  const struct {
    const char *what;
    std::string bytes;
  } damaged[] = {
      {"cut inside the data", packed.substr(0, trailer - 4)},
      {"cut before the trailer", packed.substr(0, trailer)},
      {"cut inside the CRC", packed.substr(0, trailer + 2)},
      {"cut inside the length", packed.substr(0, packed.size() - 1)},
      {"a wrong CRC", flipped(trailer)},
      {"a wrong length", flipped(packed.size() - 1)},
  };
  for (const auto &c : damaged) {
    SCOPED_TRACE(c.what);
    writeFile("cut.gz", c.bytes);
    try {
      catalog::importNcdu("cut.gz", "Old", std::nullopt, "", true);
      ADD_FAILURE() << "imported";
    } catch (const platform::IoError &e) {
      // Damage must surface as an I/O error naming the input. A JsonError is not caught here, so
      // reporting the damage as bad JSON would fail the test too.
      EXPECT_EQ(e.systemError(), EBADMSG) << e.what();
      EXPECT_EQ(e.file(), "cut.gz");
    }
    EXPECT_EQ(readFile("Old.cd"), oldCatalog);
  }
  // The counterpart to the refusals: the undamaged file, imported with the same arguments, does
  // replace the old catalog, so the errors above came from the damage alone.
  catalog::importNcdu("whole.gz", "Old", std::nullopt, "", true);
  EXPECT_NE(readFile("Old.cd"), oldCatalog);
}

}  // namespace
