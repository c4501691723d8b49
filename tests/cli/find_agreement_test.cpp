// find gives exactly the hits of the search dialog's all-catalog search (catalog::ShelfSearch)
// for every pattern of the search tests, over a shelf of every catalog those tests read, except
// that it examines every record of a file: the last one of a catalog cut off after an entry, and
// past the record table's capacity it goes on where the dialog stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "catalog/shelf_search.h"
#include "cli/command.h"
#include "cli/entry_output.h"
#include "platform/file_ops.h"
#include "tests/support/cli_run.h"
#include "tests/support/search_cases.h"
#include "tests/support/tree_fixture.h"

namespace {

// The dialog's hits, printed as find prints its own.
std::string shelfSearchOutput(const std::vector<std::string> &names, const char *pattern) {
  catalog::ShelfSearch search(names, pattern, std::size_t(-1), 3);
  search.wait();
  std::vector<catalog::ShelfHit> hits;
  search.take(hits);
  std::FILE *out = std::tmpfile();
  cli::EntryPrinter printer(out, cli::OutputFormat::kTsv);
  for (const catalog::ShelfHit &found : hits) {
    const catalog::FileHit &hit = found.hit;
    printer.print({names[found.catalog], hit.trackedPath, cli::storedName(hit.name, hit.attr.view()), hit.size.view(),
                   hit.date.view(), hit.attr.view()});
  }
  return testsupport::contentOf(out);
}

// The catalog with end records put where its data ends, enough to complete a record cut off
// inside: the dialog, which never examines the last record it reads, then examines every record
// of the file, as find does.
std::string withEndRecords(const std::string &content) {
  const std::size_t end = std::min(content.find('\x1A'), content.size());
  std::string completed = content.substr(0, end);
  for (int i = 0; i < 5; ++i) completed += "\r\n";
  return completed + content.substr(end);
}

TEST(FindAgreement, SameHitsAsTheDialogsShelfSearch) {
  fixture::TempDir dir;
  fixture::TempDir completed;      // the same catalogs, each with end records after its data
  std::vector<std::string> names;  // in shelf order: two digits sort as characters
  std::string pastTheTable;
  const std::vector<testsupport::FileCase> cases = testsupport::fileCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string name = (i < 10 ? "c0" : "c") + std::to_string(i);
    testsupport::writeFile(dir / (name + ".cd"), cases[i].content);
    testsupport::writeFile(completed / (name + ".cd"), withEndRecords(cases[i].content));
    if (cases[i].content.size() > 1000000)
      pastTheTable = name;
    else
      names.push_back(name);
  }
  platform::changeDirectory(dir.path());
  for (const testsupport::TypedPattern &pattern : testsupport::kPatterns) {
    SCOPED_TRACE(pattern.utf8);
    std::vector<std::string> arguments = {"-C", dir.path(), "find", "--ascii-case", "--format=tsv", pattern.utf8};
    for (const std::string &name : names) arguments.insert(arguments.end() - 1, "--catalog=" + name);
    platform::changeDirectory(completed.path());
    const std::string expected = shelfSearchOutput(names, pattern.utf8);
    const testsupport::CliResult result = testsupport::runCli(arguments);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.status, expected.empty() ? cli::kNothing : cli::kFound);
    // A pattern that finds nothing says so; nothing else is said.
    if (result.err.find("nenajde nic") == std::string::npos) {
      EXPECT_EQ(result.err, "");
    }

    // Past the table: the dialog's hits come first, and find goes on to the end of the file.
    const std::string dialog = shelfSearchOutput({pastTheTable}, pattern.utf8);
    const std::string whole =
        testsupport::runCli(
            {"-C", dir.path(), "find", "--ascii-case", "--format=tsv", "--catalog", pastTheTable, pattern.utf8})
            .out;
    EXPECT_EQ(whole.substr(0, dialog.size()), dialog);
  }
  // The names about the table's end hold TXT: the dialog reaches only those within it.
  const auto count = [&](const std::string &pattern) {
    return testsupport::runCli({"-C", dir.path(), "find", "--ascii-case", "-c", "--catalog", pastTheTable, pattern}).out;
  };
  EXPECT_EQ(count("TXT"), "15\n");
  const std::string dialog = shelfSearchOutput({pastTheTable}, "TXT");
  EXPECT_LT(std::count(dialog.begin(), dialog.end(), '\n'), 15);
  platform::changeDirectory("/");  // out of the directory that is removed
}

}  // namespace
