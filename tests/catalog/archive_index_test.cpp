// The open catalog's index of archive members: which files open as archives, where a path with
// a "!" step leads, what one folder inside an archive lists, and the members a search finds.
#include "catalog/archive_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "catalog/record_reader.h"
#include "catalog/record_test.h"
#include "catalog/shelf_search.h"
#include "tests/support/tree_fixture.h"

namespace {

using catalog::ArchiveContentsLine;
using catalog::ArchiveIndex;
using catalog::ArchiveState;

ArchiveContentsLine archive(std::string path, ArchiveState state = ArchiveState::Listed) {
  return {ArchiveContentsLine::Archive, std::move(path), 1000, std::time_t(1663669370), state};
}
ArchiveContentsLine member(std::string path, std::uint64_t size, bool folder = false) {
  return {ArchiveContentsLine::Member, std::move(path), size, std::time_t(1663669370), ArchiveState::Listed, folder};
}

// SW/pack.zip with a folder entry "docs" and members in it and deeper; fotky.zip whose folder
// "léto" only its member's path names; bad.7z unreadable, with a stray member line after it.
std::string writeSideFile(const fixture::TempDir &dir) {
  const std::string path = dir.path() + "/K.cd.archives";
  platform::TextWriter out(path);
  catalog::ArchiveContentsWriter writer(out);
  for (const ArchiveContentsLine &line : {
           archive("SW/pack.zip"),
           member("docs", 0, true),
           member("docs/readme.txt", 42),
           member("docs/img/logo.bmp", 7),
           member("setup.exe", 5ull << 30),
           member("../../etc/passwd", 1),
           member("a\\b.txt", 3),
           archive("fotky.zip"),
           member("l\xc3\xa9to/pl\xc3\xa1\xc5\xbe.jpg", 5),
           archive("bad.7z", ArchiveState::Unreadable),
           member("ghost.txt", 1),
       })
    writer.write(line);
  out.close();
  return path;
}

std::vector<std::string> names(const std::vector<catalog::ArchiveRow> &rows) {
  std::vector<std::string> out;
  for (const catalog::ArchiveRow &row : rows) out.push_back(row.name);
  std::sort(out.begin(), out.end());
  return out;
}

const catalog::ArchiveRow &rowNamed(const std::vector<catalog::ArchiveRow> &rows, const std::string &name) {
  for (const catalog::ArchiveRow &row : rows)
    if (row.name == name) return row;
  throw std::runtime_error("no row " + name);
}

std::vector<catalog::ArchiveRow> listAt(ArchiveIndex &index, const std::string &path) {
  const auto place = index.placeOf(path);
  if (!place) throw std::runtime_error("outside every archive: " + path);
  return index.list(*place);
}

TEST(ArchiveIndex, KnowsWhichFilesOpenAndWherePathsLead) {
  fixture::TempDir dir;
  ArchiveIndex index;
  index.load(writeSideFile(dir));
  EXPECT_EQ(index.archiveCount(), 2u);
  EXPECT_EQ(index.memberCount(), 7u);
  EXPECT_TRUE(index.opens("SW\\pack.zip"));
  EXPECT_TRUE(index.opens("fotky.zip"));
  EXPECT_FALSE(index.opens("bad.7z"));   // unreadable: a plain file
  EXPECT_FALSE(index.opens("pack.zip"));  // only at its own place
  EXPECT_FALSE(index.opens("SW\\pack.zip!\\docs"));

  const struct {
    std::string path;
    std::string archive, inside;  // empty archive: outside every archive
  } cases[] = {
      {"SW\\pack.zip!\\", "SW\\pack.zip", ""},
      {"SW\\pack.zip!\\docs\\img\\", "SW\\pack.zip", "docs\\img\\"},
      {"fotky.zip!\\", "fotky.zip", ""},
      {"SW\\", "", ""},
      {"", "", ""},
      {"bad.7z!\\", "", ""},
      {"SW\\other.zip!\\", "", ""},
  };
  for (const auto &c : cases) {
    const auto place = index.placeOf(c.path);
    EXPECT_EQ(place.has_value(), !c.archive.empty()) << c.path;
    if (!place) continue;
    EXPECT_EQ(place->archive, c.archive) << c.path;
    EXPECT_EQ(place->inside, c.inside) << c.path;
  }
}

TEST(ArchiveIndex, ListsOneFolderWithTheFoldersOnlyPathsName) {
  fixture::TempDir dir;
  ArchiveIndex index;
  index.load(writeSideFile(dir));
  const auto top = listAt(index, "SW\\pack.zip!\\");
  // "../../etc/passwd" is data: its steps are folders named "..", never a way out.
  EXPECT_EQ(names(top), (std::vector<std::string>{"[..]", "[docs]", "a?b.txt", "setup.exe"}));
  EXPECT_EQ(rowNamed(top, "[docs]").size, "<DIR>");
  EXPECT_EQ(rowNamed(top, "[docs]").attr, "d-a--");
  EXPECT_FALSE(rowNamed(top, "[docs]").date.empty());
  // Above 4 GiB the size is the catalog's: its low 32 bits as a signed number.
  EXPECT_EQ(rowNamed(top, "setup.exe").size, "1073741824");
  EXPECT_EQ(rowNamed(top, "setup.exe").attr, " -a--");

  const auto docs = listAt(index, "SW\\pack.zip!\\docs\\");
  EXPECT_EQ(names(docs), (std::vector<std::string>{"[img]", "readme.txt"}));
  EXPECT_EQ(rowNamed(docs, "readme.txt").size, "42");
  EXPECT_EQ(rowNamed(docs, "[img]").attr, "d-a--");
  EXPECT_EQ(names(listAt(index, "SW\\pack.zip!\\docs\\img\\")), (std::vector<std::string>{"logo.bmp"}));
  EXPECT_EQ(names(listAt(index, "SW\\pack.zip!\\..\\..\\etc\\")), (std::vector<std::string>{"passwd"}));
  EXPECT_TRUE(listAt(index, "SW\\pack.zip!\\nowhere\\").empty());

  const auto photos = listAt(index, "fotky.zip!\\");
  EXPECT_EQ(names(photos), (std::vector<std::string>{"[l\xc3\xa9to]"}));
  EXPECT_TRUE(rowNamed(photos, "[l\xc3\xa9to]").date.empty());
}

TEST(ArchiveIndex, SearchFindsMembersBelowThePathWithTheFilter) {
  fixture::TempDir dir;
  ArchiveIndex index;
  index.load(writeSideFile(dir));
  const auto found = [&](const std::string &pattern, const std::string &below, catalog::SearchFilterSettings filter = {}) {
    catalog::SearchQuery query(pattern, filter);
    std::vector<std::string> hits;
    index.search(query, below, [&](const catalog::MemberHit &hit) {
      hits.push_back(std::string(hit.parentPath) + std::string(hit.name) + " " + std::string(hit.size));
      return true;
    });
    return hits;
  };
  EXPECT_EQ(found("readme", ""), (std::vector<std::string>{"SW\\pack.zip!\\docs\\readme.txt 42"}));
  EXPECT_EQ(found("DOCS", "SW\\"), (std::vector<std::string>{"SW\\pack.zip!\\[docs] <DIR>"}));
  // A folder's brackets are part of the name searched, though the side file holds none.
  EXPECT_EQ(found("[docs]", ""), (std::vector<std::string>{"SW\\pack.zip!\\[docs] <DIR>"}));
  EXPECT_EQ(found("[", "SW\\pack.zip!\\docs\\").size(), 0u);
  EXPECT_EQ(found("*.*", "SW\\pack.zip!\\docs\\img\\"), (std::vector<std::string>{"SW\\pack.zip!\\docs\\img\\logo.bmp 7"}));
  EXPECT_TRUE(found("readme", "fotky.zip!\\").empty());
  EXPECT_TRUE(found("ghost", "").empty());  // behind an unreadable archive
  EXPECT_EQ(found("pl\xc3\xa1\xc5\xbe", "").size(), 1u);
  // A name is found by the form shown, though the side file holds its bytes escaped.
  EXPECT_EQ(found("a?b", ""), (std::vector<std::string>{"SW\\pack.zip!\\a?b.txt 3"}));
  catalog::SearchFilterSettings big;
  big.minSize = 40;
  EXPECT_EQ(found("*.*", "SW\\pack.zip!\\docs\\", big), (std::vector<std::string>{"SW\\pack.zip!\\docs\\readme.txt 42"}));
  // Stopping after the first hit.
  catalog::SearchQuery all("*.*");
  int calls = 0;
  index.search(all, "", [&](const catalog::MemberHit &) { return ++calls < 1; });
  EXPECT_EQ(calls, 1);
}

// The side file is read when an archive is first asked for; a catalog renamed before that is
// read under its new name.
TEST(ArchiveIndex, IsReadWhenFirstAskedUnderTheCatalogsNameThen) {
  fixture::TempDir dir;
  const std::string before = writeSideFile(dir);
  const std::string after = dir.path() + "/M.cd.archives";
  ArchiveIndex index;
  index.load(before);
  ASSERT_EQ(std::rename(before.c_str(), after.c_str()), 0);
  EXPECT_FALSE(index.opens("SW\\readme.txt"));  // no archive's ending: nothing read yet
  index.follow(after);
  EXPECT_TRUE(index.opens("SW\\pack.zip"));
  // Once read, the index stays as it was read.
  const std::string other = dir.path() + "/N.cd.archives";
  testsupport::writeFile(other, "diskarta-archives 1\r\na\tz.zip\t1\t\tlisted\r\n");
  index.follow(other);
  EXPECT_TRUE(index.opens("fotky.zip"));
  EXPECT_FALSE(index.opens("z.zip"));
}

TEST(ArchiveIndex, AMissingOrForeignSideFileLeavesItEmpty) {
  fixture::TempDir dir;
  ArchiveIndex index;
  index.load(writeSideFile(dir));
  index.load(dir.path() + "/none.cd.archives");
  EXPECT_EQ(index.archiveCount(), 0u);
  EXPECT_FALSE(index.placeOf("SW\\pack.zip!\\"));
  testsupport::writeFile(dir.path() + "/other.cd.archives", "diskarta-archives 99\r\na\tx.zip\t1\t\tlisted\r\n");
  index.load(dir.path() + "/other.cd.archives");
  EXPECT_EQ(index.archiveCount(), 0u);
  EXPECT_EQ(index.memberCount(), 0u);
}

// The shelf search reads the same side file from disk and finds what the index finds, the
// names it looks through unread included.
TEST(ArchiveIndex, TheShelfSearchFindsTheSameMembers) {
  fixture::TempDir dir;
  writeSideFile(dir);
  testsupport::writeFile(dir.path() + "/K.cd", "d\r\no\r\n\r\n");
  ArchiveIndex index;
  index.load(dir.path() + "/K.cd.archives");
  for (const char *pattern : {"a?b", "readme", "[docs]", "pl\xc3\xa1\xc5\xbe", "*.*", "zzqx"}) {
    std::vector<std::string> fromIndex, fromFile;
    catalog::SearchQuery query(pattern);
    index.search(query, "", [&](const catalog::MemberHit &hit) {
      fromIndex.push_back(std::string(hit.parentPath) + std::string(hit.name));
      return true;
    });
    catalog::RecordReader reader;
    const std::unique_ptr<catalog::RecordTest> test = catalog::dialogRecordTest(pattern);
    std::vector<catalog::FileHit> hits;
    catalog::FileSearch how;
    how.archiveMembers = true;
    catalog::searchCatalogFile(reader, dir.path() + "/K.cd", *test, 100, how, hits, [](std::size_t) { return true; });
    for (const catalog::FileHit &hit : hits) fromFile.push_back(hit.trackedPath + hit.name);
    EXPECT_EQ(fromFile, fromIndex) << pattern;
    EXPECT_EQ(fromIndex.empty(), std::string(pattern) == "zzqx") << pattern;
  }
}

}  // namespace
