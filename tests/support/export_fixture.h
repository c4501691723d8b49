// The small catalog that every export is checked on, and the tools to read an export back.
#pragma once

#include <unistd.h>
#include <string>

#include "platform/byte_stream.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace testsupport {

// A Czech UTF-8 name, a Windows-1250 name, a 3 GiB file (its size line negative), a date
// without a time, one that does not parse, one before 1970 and a day that does not exist, a quote and a comma in a name, hidden, system and
// read-only files, an empty directory and a chain five deep.
inline Lines exportFixtureLines() {
  return concat({
      {"Fixture disc", "Owner"},
      dirEntry("Dokumenty", "2.2.2002 10:00:00"),
      fileEntry("Příliš žluťoučký kůň.txt", "1234", "24.12.1999 13:45:02"),
      fileEntry("\xE8"
                "e\x9Atina.doc",
                "77", "1.1.2000"),  // "čeština.doc" in Windows-1250
      fileEntry("say \"hi\", world.txt", "5", "3.3.2003 03:03:02"),
      {""},
      fileEntry("big.iso", "-1073741824", "5.5.2005 05:05:04"),
      {"IO.SYS", "40566", "31.5.1994 6:22:00", " rahs"},
      {".hidden", "3", "not a date", " --h-"},
      fileEntry("1965.txt", "8", "1.1.1965 10:00:00"),  // before 1970: no time ncdu can hold
      fileEntry("únor.txt", "4", "31.2.2015 10:00:00"),  // a day February does not have
      dirEntry("Prázdný", "6.6.2006"),
      {""},
      dirEntry("a"),
      dirEntry("b"),
      dirEntry("c"),
      dirEntry("d"),
      dirEntry("e"),
      fileEntry("deep.txt", "9", "7.7.2007 07:07:06"),
      {""},
      {""},
      {""},
      {""},
      {""},
      {""},
  });
}

// The whole unpacked content of a file, plain or gzip.
inline std::string unpackedContent(const std::string &path) {
  platform::ByteSource in(path);
  std::string data;
  char block[65536];
  for (std::size_t got; (got = in.read(block, sizeof block)) > 0;) data.append(block, got);
  return data;
}

// A test in a fresh temporary directory as the working directory, where catalogs are found,
// with dates in UTC, so that the texts and times it checks hold on every machine.
class InTempWorkingDir : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldDir = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(m_tmp.path().c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(::chdir(m_oldDir), 0);
    std::free(m_oldDir);
  }

  fixture::TempDir m_tmp;
  fixture::ScopedEnv m_utc{"TZ", "UTC"};
  char *m_oldDir = nullptr;
};

}  // namespace testsupport
