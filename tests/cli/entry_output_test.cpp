// The four outputs of an entry: fields decoded for display, paths joined by "/", sizes read as
// unsigned 32-bit numbers, and the separators of each format escaped.
#include "cli/entry_output.h"

#include <gtest/gtest.h>

#include <string>

#include "catalog/text_fields.h"
#include "tests/support/cli_run.h"

namespace {

std::string printed(cli::OutputFormat format, const cli::EntryFields &entry, bool nul = false,
                    cli::NameBytes names = cli::NameBytes::kShown) {
  std::FILE *out = std::tmpfile();
  cli::EntryPrinter printer(out, format, nul, names);
  printer.begin(entry.mountPoint.has_value());
  printer.print(entry);
  return testsupport::contentOf(out);
}

// "Česká" in Windows-1250 inside a UTF-8 path, a comma and a quote in the name.
// An entry's expected output in one format.
struct FormCase {
  cli::OutputFormat format;
  const char *expected;
};

const cli::EntryFields kEntry{"Disk 1",
                              "\xC8"
                              "esk\xE1\\fotky\\",
                              "a,\"b\".jpg",
                              "-1073741824",
                              "1.1.2000",
                              " -a--"};

TEST(EntryOutput, EveryFormat) {
  const FormCase cases[] = {
      {cli::OutputFormat::kText, "Disk 1:Česká/fotky/a,\"b\".jpg\n"},
      {cli::OutputFormat::kTsv, "Disk 1\tČeská/fotky\ta,\"b\".jpg\t3221225472\t1.1.2000\t -a--\n"},
      {cli::OutputFormat::kCsv,
       "catalog,path,name,size,date,date_text,attributes\r\nDisk 1,Česká/fotky,\"a,\"\"b\"\".jpg\",3221225472,2000-01-01T00:00:00,1.1.2000, -a--\r\n"},
      {cli::OutputFormat::kJson,
       "{\"v\":1,\"catalog\":\"Disk 1\",\"path\":\"Česká/fotky\",\"path_bytes\":\"yGVza+EvZm90a3k=\",\"name\":\"a,\\\"b\\\".jpg\",\"size\":3221225472,"
       "\"date\":\"2000-01-01T00:00:00\",\"date_text\":\"1.1.2000\",\"attributes\":\" -a--\"}\n"},
  };
  for (const FormCase &c : cases) EXPECT_EQ(printed(c.format, kEntry), c.expected) << int(c.format);
}

// An entry of a mounted disc: its real path there in every form, the last column; in JSON its
// bytes beside it where a name is not UTF-8.
TEST(EntryOutput, RealPathOnTheMount) {
  cli::EntryFields entry = kEntry;
  entry.mountPoint = "/mnt/jinde";
  const FormCase cases[] = {
      {cli::OutputFormat::kText, "/mnt/jinde/Česká/fotky/a,\"b\".jpg\n"},
      {cli::OutputFormat::kTsv,
       "Disk 1\tČeská/fotky\ta,\"b\".jpg\t3221225472\t1.1.2000\t -a--\t/mnt/jinde/Česká/fotky/a,\"b\".jpg\n"},
      {cli::OutputFormat::kCsv,
       "catalog,path,name,size,date,date_text,attributes,real_path\r\nDisk 1,Česká/fotky,\"a,\"\"b\"\".jpg\",3221225472,"
       "2000-01-01T00:00:00,1.1.2000, -a--,\"/mnt/jinde/Česká/fotky/a,\"\"b\"\".jpg\"\r\n"},
      {cli::OutputFormat::kJson,
       "{\"v\":1,\"catalog\":\"Disk 1\",\"path\":\"Česká/fotky\",\"path_bytes\":\"yGVza+EvZm90a3k=\",\"name\":\"a,\\\"b\\\".jpg\","
       "\"size\":3221225472,\"date\":\"2000-01-01T00:00:00\",\"date_text\":\"1.1.2000\",\"attributes\":\" -a--\","
       "\"real_path\":\"/mnt/jinde/Česká/fotky/a,\\\"b\\\".jpg\",\"real_path_bytes\":\"L21udC9qaW5kZS/IZXNr4S9mb3RreS9hLCJiIi5qcGc=\"}\n"},
  };
  for (const FormCase &c : cases) EXPECT_EQ(printed(c.format, entry), c.expected) << int(c.format);
  // An entry at the root of a disc mounted at "/": one slash between.
  const cli::EntryFields root{"Disk 1", "", "a.txt", "5", "1.1.2000", " -a--", std::nullopt, "/"};
  EXPECT_EQ(printed(cli::OutputFormat::kTsv, root), "Disk 1\t\ta.txt\t5\t1.1.2000\t -a--\t/a.txt\n");
}

// A program gets the bytes the disc holds: the text form as stored, JSON with the bytes beside
// the text wherever they are not UTF-8 (ripgrep's "bytes" rule); the other fields stay decoded.
TEST(EntryOutput, StoredBytes) {
  const cli::EntryFields entry{"k\xF9\xF2", "d\xECti\\", "k\xF9\xF2.txt", "5", "1.1.2000", " -a--"};
  EXPECT_EQ(printed(cli::OutputFormat::kText, entry, true, cli::NameBytes::kStored),
            std::string("k\xF9\xF2:d\xECti/k\xF9\xF2.txt\0", 17));
  EXPECT_EQ(printed(cli::OutputFormat::kText, entry, false, cli::NameBytes::kStored), "k\xF9\xF2:d\xECti/k\xF9\xF2.txt\n");
  EXPECT_EQ(printed(cli::OutputFormat::kText, entry), "kůň:děti/kůň.txt\n");
  for (const cli::NameBytes names : {cli::NameBytes::kShown, cli::NameBytes::kStored})
    EXPECT_EQ(printed(cli::OutputFormat::kJson, entry, false, names),
              "{\"v\":1,\"catalog\":\"kůň\",\"catalog_bytes\":\"a/ny\",\"path\":\"děti\",\"path_bytes\":\"ZOx0aQ==\","
              "\"name\":\"kůň.txt\",\"name_bytes\":\"a/nyLnR4dA==\",\"size\":5,\"date\":\"2000-01-01T00:00:00\",\"date_text\":\"1.1.2000\","
              "\"attributes\":\" -a--\"}\n");
  EXPECT_EQ(printed(cli::OutputFormat::kCsv, entry, false, cli::NameBytes::kStored),
            "catalog,path,name,size,date,date_text,attributes\r\nkůň,děti,kůň.txt,5,2000-01-01T00:00:00,1.1.2000, -a--\r\n");
}

// A date a program can read: ISO 8601 local time where the stored text reads as a date, null (or
// an empty field) where it does not, and the stored text beside it either way.
TEST(EntryOutput, DatesAsIso8601) {
  const struct {
    const char *stored, *json, *csv;
  } cases[] = {
      {"20.9.2022 10:22:50", "\"date\":\"2022-09-20T10:22:50\",\"date_text\":\"20.9.2022 10:22:50\"",
       ",2022-09-20T10:22:50,20.9.2022 10:22:50,"},
      {"2022-09-20", "\"date\":\"2022-09-20T00:00:00\",\"date_text\":\"2022-09-20\"", ",2022-09-20T00:00:00,2022-09-20,"},
      {"31.2.2022", "\"date\":null,\"date_text\":\"31.2.2022\"", ",,31.2.2022,"},
      {"", "\"date\":null,\"date_text\":\"\"", ",,,"},
  };
  for (const auto &c : cases) {
    const cli::EntryFields entry{"cd", "", "a.txt", "1", c.stored, " -a--"};
    EXPECT_NE(printed(cli::OutputFormat::kJson, entry).find(c.json), std::string::npos) << c.stored;
    EXPECT_NE(printed(cli::OutputFormat::kCsv, entry).find(c.csv), std::string::npos) << c.stored;
  }
}

// Colours as fd and rg give them: the catalog's name and the path, never the other formats.
TEST(EntryOutput, ColoredTextForm) {
  const cli::EntryFields entry{"cd", "A\\B\\", "x.txt", "1", "", " -a--"};
  const auto colored = [&](cli::OutputFormat format, const cli::EntryFields &e) {
    std::FILE *out = std::tmpfile();
    cli::EntryPrinter printer(out, format);
    printer.setColored(true);
    printer.print(e);
    return testsupport::contentOf(out);
  };
  EXPECT_EQ(colored(cli::OutputFormat::kText, entry), "\x1b[35mcd\x1b[0m:\x1b[34mA/B/\x1b[0mx.txt\n");
  EXPECT_EQ(colored(cli::OutputFormat::kText, {"cd", "", "x.txt", "1", "", " -a--"}), "\x1b[35mcd\x1b[0m:x.txt\n");
  EXPECT_EQ(colored(cli::OutputFormat::kTsv, entry).find('\x1b'), std::string::npos);
  EXPECT_EQ(printed(cli::OutputFormat::kText, entry), "cd:A/B/x.txt\n");
}

// The matched places in the match's colour, the colours GREP_COLORS sets for the keys grep shares.
TEST(EntryOutput, MatchedTextColored) {
  std::FILE *out = std::tmpfile();
  cli::EntryPrinter printer(out, cli::OutputFormat::kText);
  printer.setColors(cli::textColorsFrom("ms=04;32:fn=33:sl=1:mt=7:ln=x;y"), [](std::string_view) {
    return std::vector<catalog::TextSpan>{{4, 6}, {0, 2}, {1, 3}};
  });
  printer.print({"cd", "", "abcdefg", "1", "", " -a--"});
  EXPECT_EQ(testsupport::contentOf(out), "\x1b[33mcd\x1b[0m:\x1b[04;32mabc\x1b[0md\x1b[04;32mef\x1b[0mg\n");
  const cli::TextColors defaults = cli::textColorsFrom(nullptr);
  EXPECT_EQ(defaults.match, "01;31");
  EXPECT_EQ(cli::textColorsFrom("mt=7").match, "7");
  EXPECT_EQ(cli::textColorsFrom("mt=1m\x1b[2J").match, "01;31");  // no escape smuggled in
}

TEST(EntryOutput, Base64) {
  const struct {
    const char *bytes, *encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xFF\xFE\xFD", "//79"}};
  for (const auto &c : cases) EXPECT_EQ(catalog::base64(c.bytes), c.encoded) << c.bytes;
}

TEST(EntryOutput, RootDirectoriesAndNul) {
  const cli::EntryFields dir{"cd", "", "DOCS", "<DIR>", "", "d----"};
  EXPECT_EQ(printed(cli::OutputFormat::kText, dir, true), std::string("cd:DOCS\0", 8));
  EXPECT_NE(printed(cli::OutputFormat::kJson, dir).find("\"path\":\"\",\"name\":\"DOCS\",\"size\":null"),
            std::string::npos);
  EXPECT_EQ(printed(cli::OutputFormat::kTsv, dir), "cd\t\tDOCS\t\t\td----\n");
  EXPECT_EQ(cli::storedName("[DOCS]", "d----"), "DOCS");
  EXPECT_EQ(cli::storedName("[x]", " -a--"), "[x]");
  EXPECT_FALSE(cli::outputFormatNamed("xml"));
}

}  // namespace
