/*
 * Flattens the groups of a duplicate search into rows of display text, handed to a callback one at
 * a time, and joins such a row into a CSV line.
 */
#include "catalog/duplicates_report.h"

#include "catalog/name_encoding.h"
#include "catalog/text_fields.h"

namespace catalog {

void forEachDuplicateRow(const DuplicateResult &result, const std::vector<std::string> &catalogNames,
                         const std::function<void(const DuplicateRow &)> &row) {
  // Goes up once a group, so all copies of a group carry the same number.
  std::size_t number = 0;
  for (const DuplicateGroup &group : result.groups) {
    ++number;
    for (const DuplicateCopy *copy : group.copies)
      row({number, displayUtf8(catalogNames[copy->catalog]), displayJoinedPath(result.folderOf(*copy)),
           displayUtf8(result.nameOf(*copy)), std::to_string(copy->size), copy->date.str(), copy->attr.str()});
  }
}

std::string duplicateCsvLine(const DuplicateRow &row) {
  std::string line = std::to_string(row.group);
  // This order has to match the columns of kDuplicateCsvHeader.
  for (const std::string *field : {&row.catalog, &row.path, &row.name, &row.size, &row.date, &row.attributes})
    line.append(",").append(csvField(*field));
  return line;
}

}  // namespace catalog
