// The comparison of two catalogs: which entries count as added, removed, changed, moved or with
// other attribute letters only, the one-hour shift, the sums, and the report's three forms.
#include "catalog/catalog_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/diff_report.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::Lines;

// A catalog opens with these two lines, its description and its owner, before the first entry.
const Lines kHeader = {"popis", "majitel"};
// One empty line closes one directory, and the last one closes the root. So a tree with a folder D
// ends in two: the first leaves D, the second ends the catalog.
const Lines kEnd = {""};

// An entry is four lines, name, size, date and attributes, so index 3 is the attribute line. The
// entry is taken by value, which lets a test pass a shared entry such as a and keep the original
// for the other side.
Lines withAttr(Lines entry, std::string attr) {
  entry[3] = std::move(attr);
  return entry;
}

// The formats are given outright rather than taken from the machine, so 2.1.2000 is the second of
// January wherever the tests run.
platform::DateParser czechDates() { return platform::DateParser(platform::LocaleFormats{"%d.%m.%Y", "%H:%M:%S"}); }

// Each change as "kind path", a moved one with " <- old_path".
std::vector<std::string> describe(const catalog::CatalogDiff &diff) {
  // The order of diff.changes is kept, so the expected lists check the order as well as the
  // content. In the cases below, what the new catalog holds comes first and the removed entries
  // come last.
  std::vector<std::string> lines;
  for (const catalog::Change &c : diff.changes) {
    // For a moved entry path() is the new path, for a removed one the old path. A move is thus the
    // one kind that needs before.path beside it.
    std::string line = std::string(catalog::changeKindName(c.kind)) + " " + c.path();
    if (c.kind == catalog::ChangeKind::kMoved) line += " <- " + c.before.path;
    lines.push_back(line);
  }
  return lines;
}

class CatalogDiffTest : public ::testing::Test {
 protected:
  // Writes both line lists as catalogs and compares the files, so each test goes through reading
  // as well as comparing. The two file names are the same on every call, which is why a loop can
  // call this repeatedly in one fixture: the second call replaces what the first one wrote.
  catalog::CatalogDiff diff(const Lines &before, const Lines &after, bool raw = false) {
    const std::string oldFile = m_dir / "old.cd", newFile = m_dir / "new.cd";
    // A raw old side is written as bytes and may stop in the middle of an entry. The new side is
    // written whole in either case.
    if (raw)
      testsupport::writeFile(oldFile, testsupport::joinLines(before, "\r\n").substr(0, m_cutOld));
    else
      testsupport::writeCatalog(oldFile, before);
    testsupport::writeCatalog(newFile, after);
    return catalog::diffCatalogFiles(oldFile, newFile, czechDates());
  }
  fixture::TempDir m_dir;
  // How many bytes of a raw old catalog are kept; npos keeps them all. A test must set it before
  // it calls diff(), and it has no effect unless raw is true.
  std::size_t m_cutOld = std::string::npos;
};

// Builds one side of a shift test: files f0, f1 and so on, the first "shifted" of them dated 11:00
// and the rest 10:00. The old side passes 0. Against it, (20, 18) makes f0 to f17 an hour later
// and leaves f18 and f19 as they were.
Lines hourShiftedFiles(int count, int shifted) {
  Lines lines;
  for (int i = 0; i < count; ++i) {
    const bool later = i < shifted;
    // Every file has the size 10, so the date is the one thing in which the two sides can differ.
    lines =
        concat({lines, fileEntry("f" + std::to_string(i), "10", later ? "1.3.2020 11:00:00" : "1.3.2020 10:00:00")});
  }
  return lines;
}

// Runs each pair of catalogs through diff() and compares the kinds, paths and order of the
// changes. With one name several times in a folder, equal entries must pair before the rest do:
// sizes 1, 2, 3 against 5, 2, 6 pair 2 with 2 first, then 1 with 5 and 3 with 6, which gives two
// changes. A move needs a single candidate: one a.txt added and two removed stay three separate
// changes.
TEST_F(CatalogDiffTest, ClassesOfChanges) {
  const Lines a = fileEntry("a.txt"), b = fileEntry("b.txt");
  // The list has no header yet, so f0's entry starts at index 0 and its attributes are at index 3.
  // Once the header is put in front, the same line is two further on.
  Lines shiftedWithAttr = hourShiftedFiles(10, 10);
  shiftedWithAttr[3] = " r---";  // f0's attribute letters
  // The shift cases mark out its rule from both sides. Ten files of ten and 18 of 20 count as a
  // shift; nine of nine are too few files, and two of ten too small a share. The cases with the
  // extra file g still pass, as 10 of 11 is over nine in ten. A case that gives no hourShifted
  // expects 0, so a shift reported by mistake fails there too.
  const struct {
    const char *what;
    Lines before, after;
    std::vector<std::string> expected;
    std::uint64_t hourShifted = 0;
  } cases[] = {
      {"nothing", concat({kHeader, a, kEnd}), concat({kHeader, a, kEnd}), {}},
      {"names that join into the same bytes",
       concat({kHeader, fileEntry("ab"), fileEntry("c"), kEnd}),
       concat({kHeader, fileEntry("a"), fileEntry("bc"), kEnd}),
       {"added a", "added bc", "removed ab", "removed c"}},
      {"added", concat({kHeader, a, kEnd}), concat({kHeader, a, b, kEnd}), {"added b.txt"}},
      {"removed", concat({kHeader, a, b, kEnd}), concat({kHeader, a, kEnd}), {"removed b.txt"}},
      {"size changed", concat({kHeader, a, kEnd}), concat({kHeader, fileEntry("a.txt", "8"), kEnd}), {"changed a.txt"}},
      {"date changed",
       concat({kHeader, a, kEnd}),
       concat({kHeader, fileEntry("a.txt", "7", "2.1.2000"), kEnd}),
       {"changed a.txt"}},
      {"attributes only",
       concat({kHeader, a, kEnd}),
       concat({kHeader, withAttr(a, " r---"), kEnd}),
       {"attributes a.txt"}},
      {"same time in another date form",
       concat({kHeader, fileEntry("a", "7", "1.1.2000 10:00:00"), kEnd}),
       concat({kHeader, fileEntry("a", "7", "2000-01-01 10:00:00"), kEnd}),
       {}},
      {"a directory's own line never changes",
       concat({kHeader, dirEntry("D", "1.1.2000"), kEnd, kEnd}),
       concat({kHeader, withAttr(dirEntry("D", "5.5.2005"), "dr---"), kEnd, kEnd}),
       {}},
      {"moved to another folder",
       concat({kHeader, dirEntry("D"), a, kEnd, dirEntry("E"), kEnd, kEnd}),
       concat({kHeader, dirEntry("D"), kEnd, dirEntry("E"), a, kEnd, kEnd}),
       {"moved E/a.txt <- D/a.txt"}},
      {"folder renamed: its files moved",
       concat({kHeader, dirEntry("D"), a, kEnd, kEnd}),
       concat({kHeader, dirEntry("F"), a, kEnd, kEnd}),
       {"added F", "moved F/a.txt <- D/a.txt", "removed D"}},
      {"file renamed: another name is no move",
       concat({kHeader, a, kEnd}),
       concat({kHeader, b, kEnd}),
       {"added b.txt", "removed a.txt"}},
      {"ambiguous move stays removed and added",
       concat({kHeader, dirEntry("A"), a, kEnd, dirEntry("B"), a, kEnd, dirEntry("C"), kEnd, kEnd}),
       concat({kHeader, dirEntry("A"), kEnd, dirEntry("B"), kEnd, dirEntry("C"), a, kEnd, kEnd}),
       {"added C/a.txt", "removed A/a.txt", "removed B/a.txt"}},
      {"a move compares dates as times",
       concat({kHeader, dirEntry("D"), fileEntry("x.txt", "7", "01/01/15 10:00:00"), kEnd, kEnd}),
       concat({kHeader, dirEntry("D2"), fileEntry("x.txt", "7", "1.1.2015 10:00:00"), kEnd, kEnd}),
       {"added D2", "moved D2/x.txt <- D/x.txt", "removed D"}},
      {"a move needs the same date",
       concat({kHeader, dirEntry("D"), fileEntry("x.txt", "7", "1.1.2015 10:00:00"), kEnd, dirEntry("E"), kEnd, kEnd}),
       concat({kHeader, dirEntry("D"), kEnd, dirEntry("E"), fileEntry("x.txt", "7", "1.1.2015 10:00:02"), kEnd, kEnd}),
       {"added E/x.txt", "removed D/x.txt"}},
      {"one name twice in a folder: equal sizes pair first",
       concat({kHeader, fileEntry("?", "1"), fileEntry("?", "2"), kEnd}),
       concat({kHeader, fileEntry("?", "2"), fileEntry("?", "1"), kEnd}),
       {}},
      {"one name twice in a folder: equal dates pair first, as times",
       concat({kHeader, fileEntry("?", "1", "1.1.2000"), fileEntry("?", "1", "2.1.2000"), kEnd}),
       concat({kHeader, fileEntry("?", "1", "2000-01-02"), fileEntry("?", "1", "01/01/00"), kEnd}),
       {}},
      {"one name twice in a folder: the rest pair in order",
       concat({kHeader, fileEntry("?", "1"), fileEntry("?", "2"), fileEntry("?", "3"), kEnd}),
       concat({kHeader, fileEntry("?", "5"), fileEntry("?", "2"), fileEntry("?", "6"), kEnd}),
       {"changed ?", "changed ?"}},
      {"one name for a file and a folder: each pairs with its kind",
       concat({kHeader, fileEntry("x"), dirEntry("x"), fileEntry("in"), kEnd, kEnd}),
       concat({kHeader, dirEntry("x"), fileEntry("in"), kEnd, kEnd}),
       {"removed x"}},
      {"a file became a folder",
       concat({kHeader, fileEntry("x"), kEnd}),
       concat({kHeader, dirEntry("x"), kEnd, kEnd}),
       {"added x", "removed x"}},
      {"every date one hour later",
       concat({kHeader, hourShiftedFiles(10, 0), kEnd}),
       concat({kHeader, hourShiftedFiles(10, 10), kEnd}),
       {},
       10},
      {"nine in ten an hour later",
       concat({kHeader, hourShiftedFiles(20, 0), kEnd}),
       concat({kHeader, hourShiftedFiles(20, 18), kEnd}),
       {},
       18},
      {"one file edited an hour later is a change",
       concat({kHeader, hourShiftedFiles(1, 0), kEnd}),
       concat({kHeader, hourShiftedFiles(1, 1), kEnd}),
       {"changed f0"}},
      {"nine files an hour later are too few for a shift",
       concat({kHeader, hourShiftedFiles(9, 0), kEnd}),
       concat({kHeader, hourShiftedFiles(9, 9), kEnd}),
       {"changed f0", "changed f1", "changed f2", "changed f3", "changed f4", "changed f5", "changed f6",
        "changed f7", "changed f8"}},
      {"under the shift, half an hour is a change",
       concat({kHeader, hourShiftedFiles(10, 0), fileEntry("g", "10", "1.3.2020 10:00:00"), kEnd}),
       concat({kHeader, hourShiftedFiles(10, 10), fileEntry("g", "10", "1.3.2020 10:30:00"), kEnd}),
       {"changed g"},
       10},
      {"under the shift, an hour and a second is a change",
       concat({kHeader, hourShiftedFiles(10, 0), fileEntry("g", "10", "1.3.2020 10:00:00"), kEnd}),
       concat({kHeader, hourShiftedFiles(10, 10), fileEntry("g", "10", "1.3.2020 11:00:02"), kEnd}),
       {"changed g"},
       10},
      {"under the shift, other attribute letters are told",
       concat({kHeader, hourShiftedFiles(10, 0), kEnd}),
       concat({kHeader, shiftedWithAttr, kEnd}),
       {"attributes f0"},
       10},
      {"few an hour later are changes",
       concat({kHeader, hourShiftedFiles(10, 0), kEnd}),
       concat({kHeader, hourShiftedFiles(10, 2), kEnd}),
       {"changed f0", "changed f1"}},
      {"empty new scan",
       concat({kHeader, a, dirEntry("D"), b, kEnd, kEnd}),
       concat({kHeader, kEnd}),
       {"removed a.txt", "removed D", "removed D/b.txt"}},
      {"same name in two folders",
       concat({kHeader, dirEntry("D"), a, kEnd, a, kEnd}),
       concat({kHeader, dirEntry("D"), fileEntry("a.txt", "9"), kEnd, a, kEnd}),
       {"changed D/a.txt"}},
  };
  // One test runs the whole table, so each check prints the case's description; without it a
  // failure would not tell which pair of catalogs it came from.
  for (const auto &c : cases) {
    const catalog::CatalogDiff result = diff(c.before, c.after);
    EXPECT_EQ(describe(result), c.expected) << c.what;
    EXPECT_EQ(result.hourShifted, c.hourShifted) << c.what;
    // Shifted files are counted in hourShifted and are not in changes, so a result is empty when
    // both are. Ten shifted files with no changes must not pass for two equal catalogs.
    EXPECT_EQ(result.empty(), c.expected.empty() && c.hourShifted == 0) << c.what;
  }
}

// When the one-hour shift is the only change, every form says so: the text in its summary, CSV
// and JSON Lines with a record of kind hour_shift for each file.
TEST_F(CatalogDiffTest, TheHourShiftInEveryForm) {
  // Ten is the smallest number of files that the cases above treat as a shift; with nine, each
  // file would be a change of its own.
  const catalog::CatalogDiff result =
      diff(concat({kHeader, hourShiftedFiles(10, 0), kEnd}), concat({kHeader, hourShiftedFiles(10, 10), kEnd}));
  EXPECT_TRUE(result.changes.empty());
  EXPECT_FALSE(result.empty());
  std::vector<std::string> csv, json, text;
  catalog::writeDiffCsv(result, [&](const std::string &l) { csv.push_back(l); });
  catalog::writeDiffJsonLines(result, [&](const std::string &l) { json.push_back(l); });
  catalog::writeDiffText(result, [&](const std::string &l) { text.push_back(l); });
  // The CSV has a line of column names before its ten records, so f0 is at index 1 and f9 at 10.
  // JSON Lines has no such line and starts with f0 at index 0.
  ASSERT_EQ(csv.size(), 11u);
  // The third column, old_path, is empty because the file did not move. Each date appears twice,
  // in ISO form and then as the catalog writes it.
  EXPECT_EQ(csv[1], "hour_shift,f0,,10,10,2020-03-01T10:00:00,1.3.2020 10:00:00,2020-03-01T11:00:00,1.3.2020 11:00:00, -a--, -a--");
  EXPECT_EQ(csv[10], "hour_shift,f9,,10,10,2020-03-01T10:00:00,1.3.2020 10:00:00,2020-03-01T11:00:00,1.3.2020 11:00:00, -a--, -a--");
  ASSERT_EQ(json.size(), 10u);
  EXPECT_EQ(json[0],
            "{\"v\":1,\"kind\":\"hour_shift\",\"path\":\"f0\",\"old_size\":10,\"new_size\":10,"
            "\"old_date\":\"2020-03-01T10:00:00\",\"old_date_text\":\"1.3.2020 10:00:00\",\"new_date\":\"2020-03-01T11:00:00\",\"new_date_text\":\"1.3.2020 11:00:00\",\"old_attributes\":\" -a--\","
            "\"new_attributes\":\" -a--\"}");
  // The sentence is looked for among all the lines, so the test does not depend on its place in
  // the summary.
  EXPECT_NE(std::find_if(text.begin(), text.end(),
                         [](const std::string &l) { return l.starts_with("U 10 souborů se datum liší přesně o hodinu"); }),
            text.end());
}

TEST_F(CatalogDiffTest, DamagedOldCatalogIsReadAsFarAsItGoes) {
  // The old catalog ends in the middle of b.txt's entry, after its size line: its date and
  // attributes read as empty, so it differs; c.txt was never read.
  const Lines whole = concat({kHeader, fileEntry("a.txt"), fileEntry("b.txt"), fileEntry("c.txt"), kEnd});
  const std::string text = testsupport::joinLines(whole, "\r\n");
  // The find gives the offset of the b in b.txt. Its name and line end take 7 bytes and the digit
  // 7 one more, so adding 8 cuts right after the digit, before that line's own end.
  m_cutOld = text.find("b.txt\r\n7\r\n") + 8;
  // Both sides get the same lines and the cut alone makes them differ. The size 7 survives on both
  // sides, so it is the lost date that makes b.txt a change.
  EXPECT_EQ(describe(diff(whole, whole, true)), (std::vector<std::string>{"changed b.txt", "added c.txt"}));
}

TEST_F(CatalogDiffTest, SumsAndTotals) {
  // File a grows from 100 to 150, b and c are removed, d and the folder D are added. The size line
  // of b is negative, to show that the sums use its unsigned value.
  const catalog::CatalogDiff result =
      diff(concat({kHeader, fileEntry("a", "100"), fileEntry("b", "-2147483648"), fileEntry("c", "5"), kEnd}),
           concat({kHeader, fileEntry("a", "150"), fileEntry("d", "1000"), dirEntry("D"), kEnd, kEnd}));
  // The folder D counts as an entry but brings no bytes, so two entries add up to the 1000 bytes
  // of d.
  EXPECT_EQ(result.of(catalog::ChangeKind::kAdded).entries, 2u);
  EXPECT_EQ(result.of(catalog::ChangeKind::kAdded).bytes, 1000u);
  EXPECT_EQ(result.of(catalog::ChangeKind::kRemoved).entries, 2u);
  EXPECT_EQ(result.of(catalog::ChangeKind::kRemoved).bytes, 2147483648u + 5u);  // the low 32 bits, unsigned
  // For changed entries, bytes is the sum of the old sizes and newBytes that of the new ones.
  EXPECT_EQ(result.of(catalog::ChangeKind::kChanged).bytes, 100u);
  EXPECT_EQ(result.of(catalog::ChangeKind::kChanged).newBytes, 150u);
  EXPECT_EQ(result.before.files, 3u);
  EXPECT_EQ(result.after.files, 2u);
  EXPECT_EQ(result.after.directories, 1u);
  // The totals cover whole catalogs, changed or not: 150 for a and 1000 for d.
  EXPECT_EQ(result.after.bytes, 1150u);
}

// Files of 2 to 4 GiB have negative size lines; every form of the report shows the low 32 bits
// unsigned, as the other views of a catalog do. A line that is no size stays as it is.
TEST_F(CatalogDiffTest, SizesOf2To4GiBReadUnsigned) {
  const struct {
    const char *line, *shown;
  } cases[] = {
      {"-1", "4294967295"}, {"-1073741824", "3221225472"}, {"-2147483648", "2147483648"},
      {"2147483647", "2147483647"}, {"0", "0"}, {"x1", "x1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // The new size 5 differs from every old one in the table, so each case gives exactly one
    // change and its line is the last of each form.
    const catalog::CatalogDiff result =
        diff(concat({kHeader, fileEntry("big", c.line), kEnd}), concat({kHeader, fileEntry("big", "5"), kEnd}));
    ASSERT_EQ(result.changes.size(), 1u);
    // The size is converted before any report is written, so the three forms start from the same
    // text.
    EXPECT_EQ(result.changes[0].before.size, c.shown);
    std::vector<std::string> csv, json, text;
    catalog::writeDiffCsv(result, [&](const std::string &l) { csv.push_back(l); });
    catalog::writeDiffJsonLines(result, [&](const std::string &l) { json.push_back(l); });
    catalog::writeDiffText(result, [&](const std::string &l) { text.push_back(l); });
    EXPECT_EQ(csv.back(), std::string("changed,big,,") + c.shown +
                              ",5,2000-01-01T00:00:00,1.1.2000,2000-01-01T00:00:00,1.1.2000, -a--, -a--");
    // JSON writes a readable size as a bare number. The line x1 is no number and has to be a
    // quoted string, or the record would not be valid JSON.
    const bool number = std::string_view(c.line) != "x1";
    // The comma after the value makes the match exact; without it, an expected 0 would also be
    // found at the start of a longer number beginning with 0.
    EXPECT_NE(json.back().find(std::string("\"old_size\":") + (number ? c.shown : "\"x1\"") + ","), std::string::npos)
        << json.back();
    EXPECT_EQ(text.back(), std::string("změněno\tbig\t") + c.shown + " → 5\t1.1.2000 → 1.1.2000");
  }
}

TEST_F(CatalogDiffTest, ReportForms) {
  // One pair of catalogs gives four kinds. Renaming D to E adds E, removes D and moves the file
  // inside, whose comma and quotes test the escaping. The other name holds two bytes that are
  // letters in Windows-1250, so the reports have to convert it to UTF-8.
  const catalog::CatalogDiff result =
      diff(concat({kHeader, dirEntry("D"), fileEntry("x,\"y\""), kEnd, fileEntry("\x8elu\x9d.txt", "3"), kEnd}),
           concat({kHeader, dirEntry("E"), fileEntry("x,\"y\""), kEnd, fileEntry("\x8elu\x9d.txt", "4"), kEnd}));
  std::vector<std::string> csv, json, text;
  catalog::writeDiffCsv(result, [&](const std::string &l) { csv.push_back(l); });
  catalog::writeDiffJsonLines(result, [&](const std::string &l) { json.push_back(l); });
  catalog::writeDiffText(result, [&](const std::string &l) { text.push_back(l); });
  // A field with a comma or a quote is put in quotes and its own quotes are doubled. An added
  // entry leaves the old columns empty, a removed one the new columns, and a folder has no size.
  EXPECT_EQ(csv, (std::vector<std::string>{
                     "kind,path,old_path,old_size,new_size,old_date,old_date_text,new_date,new_date_text,old_attributes,new_attributes",
                     "added,E,,,,,,2002-02-02T10:00:00,2.2.2002 10:00:00,,d----",
                     "moved,\"E/x,\"\"y\"\"\",\"D/x,\"\"y\"\"\",7,7,2000-01-01T00:00:00,1.1.2000,2000-01-01T00:00:00,1.1.2000, -a--, -a--",
                     "changed,Žluť.txt,,3,4,2000-01-01T00:00:00,1.1.2000,2000-01-01T00:00:00,1.1.2000, -a--, -a--",
                     "removed,D,,,,2002-02-02T10:00:00,2.2.2002 10:00:00,,,d----,",
                 }));
  ASSERT_EQ(json.size(), 4u);
  // Converting the name to UTF-8 changes its bytes, so path_bytes carries the original ones in
  // base64. The plain name f0 in the shift test has no such field.
  EXPECT_EQ(json[2],
            "{\"v\":1,\"kind\":\"changed\",\"path\":\"Žluť.txt\",\"path_bytes\":\"jmx1nS50eHQ=\",\"old_size\":3,\"new_size\":4,\"old_date\":\"2000-01-01T00:00:00\",\"old_date_text\":\"1.1.2000\","
            "\"new_date\":\"2000-01-01T00:00:00\",\"new_date_text\":\"1.1.2000\",\"old_attributes\":\" -a--\",\"new_attributes\":\" -a--\"}");
  // Equal positions mean that the key is followed by the expected value. Two searches that both
  // find nothing would be equal as well, which the next check rules out.
  EXPECT_EQ(json[1].find("\"old_path\":\"D/x,\\\"y\\\"\""), json[1].find("\"old_path\""));
  EXPECT_NE(json[1].find("\"old_path\""), std::string::npos);
  EXPECT_EQ(json[0].find("old_"), std::string::npos);  // an added entry has no old side
  EXPECT_NE(std::find(text.begin(), text.end(), "změněno\tŽluť.txt\t3 → 4\t1.1.2000 → 1.1.2000"), text.end());
  // The one added entry is the folder E, which has no bytes; the moved file is not counted as
  // added. A no-break space stands between the number and its unit.
  EXPECT_NE(std::find(text.begin(), text.end(), "Přidáno: 1 (0\u00a0B)"), text.end());
}

}  // namespace
