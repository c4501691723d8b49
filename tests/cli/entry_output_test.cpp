// The four outputs of an entry: fields decoded for display, paths joined by "/", sizes read as
// unsigned 32-bit numbers, and the separators of each format escaped.
#include "cli/entry_output.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/cli_run.h"

namespace {

std::string printed(cli::EntryFormat format, const cli::EntryFields &entry, bool nul = false) {
  std::FILE *out = std::tmpfile();
  cli::EntryPrinter printer(out, format, nul);
  printer.begin();
  printer.print(entry);
  return testsupport::contentOf(out);
}

// "Česká" in Windows-1250 inside a UTF-8 path, a comma and a quote in the name.
const cli::EntryFields kEntry{"Disk 1",
                              "\xC8"
                              "esk\xE1\\fotky\\",
                              "a,\"b\".jpg",
                              "-1073741824",
                              "1.1.2000",
                              " -a--"};

TEST(EntryOutput, EveryFormat) {
  struct Case {
    cli::EntryFormat format;
    const char *expected;
  } cases[] = {
      {cli::EntryFormat::kText, "Disk 1:Česká/fotky/a,\"b\".jpg\n"},
      {cli::EntryFormat::kTsv, "Disk 1\tČeská/fotky\ta,\"b\".jpg\t3221225472\t1.1.2000\t -a--\n"},
      {cli::EntryFormat::kCsv,
       "catalog,path,name,size,date,attributes\nDisk 1,Česká/fotky,\"a,\"\"b\"\".jpg\",3221225472,1.1.2000, -a--\n"},
      {cli::EntryFormat::kJson,
       "{\"catalog\":\"Disk 1\",\"path\":\"Česká/fotky\",\"name\":\"a,\\\"b\\\".jpg\",\"size\":3221225472,"
       "\"date\":\"1.1.2000\",\"attributes\":\" -a--\"}\n"},
  };
  for (const Case &c : cases) EXPECT_EQ(printed(c.format, kEntry), c.expected) << int(c.format);
}

TEST(EntryOutput, RootDirectoriesAndNul) {
  const cli::EntryFields dir{"cd", "", "DOCS", "<DIR>", "", "d----"};
  EXPECT_EQ(printed(cli::EntryFormat::kText, dir, true), std::string("cd:DOCS\0", 8));
  EXPECT_NE(printed(cli::EntryFormat::kJson, dir).find("\"path\":\"\",\"name\":\"DOCS\",\"size\":null"),
            std::string::npos);
  EXPECT_EQ(printed(cli::EntryFormat::kTsv, dir), "cd\t\tDOCS\t\t\td----\n");
  EXPECT_EQ(cli::storedName("[DOCS]", "d----"), "DOCS");
  EXPECT_EQ(cli::storedName("[x]", " -a--"), "[x]");
  EXPECT_FALSE(cli::entryFormatNamed("xml"));
}

}  // namespace
