#include "catalog/content_index.h"

#include <functional>

#include "catalog/bit_mix.h"
#include "catalog/catalog_writer.h"

namespace catalog {

namespace {

std::uint64_t below(std::uint64_t folder, std::string_view storedName) {
  return mixBits(folder ^ std::hash<std::string_view>{}(storedName));
}

// A name of a disc path as the catalog stores it.
std::string_view storedForm(std::string_view name, std::string &buffer) {
  if (nameIsStoredAsIs(name)) return name;
  buffer = storedEntryName(name);
  return buffer;
}

}  // namespace

ContentIndex::ContentIndex(const std::vector<FileChecksum> &sums) {
  m_files.reserve(sums.size());
  std::string buffer;
  for (const FileChecksum &sum : sums) {
    if (!sum.readable) continue;
    std::uint64_t hash = kRoot;
    std::string_view rest = sum.path;
    for (std::size_t slash; (slash = rest.find('/')) != std::string_view::npos; rest.remove_prefix(slash + 1))
      hash = below(hash, storedForm(rest.substr(0, slash), buffer));
    const std::string_view name = storedForm(rest, buffer);
    hash = below(hash, name);
    // Two paths of one hash: neither can be told by it, so neither is looked up.
    const auto [at, added] = m_files.try_emplace(hash, Entry{{sum.digest, sum.size}, std::string(name)});
    if (!added) at->second.name.clear();
  }
}

ContentIndex ContentIndex::ofCatalog(std::string_view name) {
  return ContentIndex(readChecksumFile(checksumFileFor(name)));
}

void ContentIndex::enter(std::string_view storedName) { m_folders.push_back(below(m_folders.back(), storedName)); }

void ContentIndex::leave() {
  if (m_folders.size() > 1) m_folders.pop_back();
}

const ContentSum *ContentIndex::find(std::string_view storedName) const {
  const auto found = m_files.find(below(m_folders.back(), storedName));
  if (found == m_files.end() || found->second.name != storedName) return nullptr;
  return &found->second.sum;
}

}  // namespace catalog
