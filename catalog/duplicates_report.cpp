#include "catalog/duplicates_report.h"

#include <algorithm>

#include "catalog/name_encoding.h"
#include "catalog/text_fields.h"

namespace catalog {

namespace {

// The folders of the copies as text, each folder's name decoded once, however many copies it
// holds: a path is then its folders' texts joined, with no check or decoding per copy.
class FolderTexts {
 public:
  explicit FolderTexts(const DuplicateResult &result) : m_result(result), m_catalogs(result.folders.size()) {}

  // What displayJoinedPath(result.folderOf(copy)) gives, into `path`, and the stored bytes of
  // the folders joined by "/" into `bytes`.
  // A member's archive the same way into `archive` and `archiveBytes`: its first folders,
  // without the "!" of the last.
  void pathOf(const DuplicateCopy &copy, std::string &path, std::string &bytes, std::string &archive,
              std::string &archiveBytes) {
    const Catalog &texts = catalogOf(copy.catalog);
    const std::vector<DuplicateFolder> &tree = m_result.folders[copy.catalog];
    m_chain.clear();
    for (std::uint32_t f = copy.folder; f != kNoFolder && f != 0; f = tree[f].parent) m_chain.push_back(f);
    path.clear();
    bytes.clear();
    archive.clear();
    archiveBytes.clear();
    const std::string &names = m_result.folderNames[copy.catalog];
    for (auto f = m_chain.rbegin(); f != m_chain.rend(); ++f) {
      if (!path.empty()) path.push_back('/');
      path.append(texts.text, texts.at[*f], texts.at[*f + 1] - texts.at[*f]);
      if (!bytes.empty()) bytes.push_back('/');
      bytes.append(names, tree[*f].nameAt, tree[*f].nameLength);
      if (std::size_t(f - m_chain.rbegin()) + 1 == copy.archiveSteps) {
        archive.assign(path, 0, path.size() - 1);
        archiveBytes.assign(bytes, 0, bytes.size() - 1);
      }
    }
  }

 private:
  struct Catalog {
    bool made = false;
    std::string text;               // every folder's name as text, end to end
    std::vector<std::size_t> at;    // where folder f's text starts; one more for the end
  };

  const Catalog &catalogOf(std::uint32_t c) {
    Catalog &texts = m_catalogs[c];
    if (texts.made) return texts;
    texts.made = true;
    const std::string &names = m_result.folderNames[c];
    for (const DuplicateFolder &folder : m_result.folders[c]) {
      texts.at.push_back(texts.text.size());
      // As the joined path reads it: a backslash is a separator too, and each piece between
      // separators is decoded on its own.
      std::string bytes = names.substr(folder.nameAt, folder.nameLength);
      std::replace(bytes.begin(), bytes.end(), '\\', '/');
      texts.text += displayPathUtf8(bytes, '/');
    }
    texts.at.push_back(texts.text.size());
    return texts;
  }

  const DuplicateResult &m_result;
  std::vector<Catalog> m_catalogs;
  std::vector<std::uint32_t> m_chain;
};

// Fills `shown` with a copy's texts, its room kept from copy to copy.
void fillRow(const DuplicateResult &result, const std::vector<std::string> &catalogNames,
             const std::vector<std::string> &catalogTexts, FolderTexts &folders, const DuplicateCopy &copy,
             DuplicateRow &shown) {
  shown.catalog = catalogTexts[copy.catalog];
  shown.catalogBytes = catalogNames[copy.catalog];
  folders.pathOf(copy, shown.path, shown.pathBytes, shown.archive, shown.archiveBytes);
  shown.nameBytes = result.nameOf(copy);
  shown.name = displayUtf8(shown.nameBytes);
  shown.size = std::to_string(copy.size);
  shown.date = copy.date.str();
  shown.attributes = copy.attr.str();
}

std::vector<std::string> textsOf(const std::vector<std::string> &catalogNames) {
  std::vector<std::string> texts;
  texts.reserve(catalogNames.size());
  for (const std::string &name : catalogNames) texts.push_back(displayUtf8(name));
  return texts;
}

// A row as the entry rows show it, led by `lead` under `entry.leadKey` when that is set.
void writeRow(RowWriter &writer, EntryRow &entry, const DuplicateRow &row, const LineSink &line) {
  entry.catalog = row.catalogBytes;
  entry.catalogShown = row.catalog;
  entry.path = row.pathBytes;
  entry.pathShown = row.path;
  entry.archive = row.archiveBytes;
  entry.archiveShown = row.archive;
  entry.name = row.nameBytes;
  entry.nameShown = row.name;
  entry.size = row.size;
  entry.date = row.date;
  entry.attributes = row.attributes;
  writer.startRow();
  writeEntryRow(writer, entry);
  line(writer.line());
}

}  // namespace

void forEachDuplicateRow(const DuplicateResult &result, const std::vector<std::string> &catalogNames,
                         const std::function<void(const DuplicateRow &)> &row) {
  const std::vector<std::string> catalogTexts = textsOf(catalogNames);
  FolderTexts folders(result);
  // One row, its texts' room kept from copy to copy.
  DuplicateRow shown{};
  const std::vector<DuplicateGroup> &groups = result.groups;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // The groups' copies lie scattered in memory: each row would wait for its copy, then for
    // its folder. Asking for those of the groups a little ahead hides the wait. (In the loop
    // itself: GCC drops the call of a function that does nothing but prefetch.)
    if (g + 8 < groups.size()) __builtin_prefetch(groups[g + 8].copies.data());
    if (g + 4 < groups.size())
      for (const DuplicateCopy *c : groups[g + 4].copies.first(std::min<std::size_t>(2, groups[g + 4].copies.size())))
        __builtin_prefetch(c);
    if (g + 2 < groups.size())
      for (const DuplicateCopy *c : groups[g + 2].copies.first(std::min<std::size_t>(2, groups[g + 2].copies.size()))) {
        __builtin_prefetch(&result.folders[c->catalog][c->folder]);
        __builtin_prefetch(result.names[c->catalog].data() + c->nameAt);
      }
    ++shown.group;
    for (const DuplicateCopy *copy : groups[g].copies) {
      fillRow(result, catalogNames, catalogTexts, folders, *copy, shown);
      row(shown);
    }
  }
}

void writeDuplicateRows(const DuplicateResult &result, const std::vector<std::string> &catalogNames,
                        RowWriter &writer, const LineSink &line) {
  EntryRow entry;
  entry.leadKey = "group";
  entry.leadIsNumber = true;
  if (writer.form() == RowForm::kCsv) line(entryRowHeader(writer, entry));
  std::string group;
  forEachDuplicateRow(result, catalogNames, [&](const DuplicateRow &row) {
    group = std::to_string(row.group);
    entry.lead = group;
    writeRow(writer, entry, row, line);
  });
}

void forEachOnlyHereRow(const DuplicateResult &result, const std::vector<std::string> &catalogNames,
                        const std::function<void(const DuplicateRow &)> &row) {
  const std::vector<std::string> catalogTexts = textsOf(catalogNames);
  FolderTexts folders(result);
  DuplicateRow shown{};
  for (const DuplicateCopy *copy : result.onlyHere) {
    fillRow(result, catalogNames, catalogTexts, folders, *copy, shown);
    row(shown);
  }
}

void writeOnlyHereRows(const DuplicateResult &result, const std::vector<std::string> &catalogNames,
                       RowWriter &writer, const LineSink &line) {
  EntryRow entry;
  if (writer.form() == RowForm::kCsv) line(entryRowHeader(writer, entry));
  forEachOnlyHereRow(result, catalogNames, [&](const DuplicateRow &row) { writeRow(writer, entry, row, line); });
}

}  // namespace catalog
