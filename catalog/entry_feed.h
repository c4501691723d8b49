// Entries as a walk or an import gives them, turned into the catalog's texts once and handed to
// a tree sink with the path of their listing.
#pragma once

#include <string>
#include <string_view>

#include "catalog/tree_sink.h"
#include "platform/dir_enum.h"
#include "platform/locale_formats.h"
#include "platform/tree_walk.h"

namespace catalog {

// Feeds `sink` the catalog's form of each entry: the name made safe for the lines
// (storedEntryName), the low 32 bits of the size as a signed number, the date in the catalog's
// form and the attribute letters. Dates are formatted with the formats given once, so every
// entry of a catalog has the same form. It does not begin or finish the sink.
class EntryFeed : public platform::TreeReceiver {
 public:
  explicit EntryFeed(TreeSink &sink, platform::LocaleFormats formats = platform::LocaleFormats::fromLocale());

  void beginListing(std::string_view) override {}
  void entry(const platform::DirEntry &entry) override;
  void endListing() override;

 private:
  TreeSink &m_sink;
  platform::DateFormatter m_dates;
  std::string m_path;  // "" or "A\B\" of the open listings
  std::string m_name;  // a name that needed making safe
};

}  // namespace catalog
