#include "catalog/content_index.h"

#include <functional>

#include "catalog/bit_mix.h"
#include "catalog/catalog_writer.h"

namespace catalog {

namespace {

std::uint64_t nameHash(std::string_view storedName) { return std::hash<std::string_view>{}(storedName); }

// A path's hash from its folder's and its own name's: paths of one hash but other names are then
// told apart by the name's hash, which is kept beside.
std::uint64_t below(std::uint64_t folder, std::uint64_t name) {
  const std::uint64_t h = mixBits(folder ^ name);
  return h == 0 ? 1 : h;
}

constexpr std::uint64_t kDropped = UINT64_MAX;  // in place of a name hash: two paths of one hash

}  // namespace

std::string_view ContentIndex::storedForm(std::string_view name, std::string &buffer) {
  if (nameIsStoredAsIs(name)) return name;
  buffer = storedEntryName(name);
  return buffer;
}

void ContentIndex::read(std::string_view name) { readFile(checksumFileFor(name)); }

void ContentIndex::readFile(const std::string &path) {
  m_read.clear();
  m_slots.clear();
  m_lastFolder.clear();
  m_lastFolderHash = kRoot;
  m_folders.assign(1, kRoot);
  std::string buffer;
  forEachChecksumIn(path, [&](const ChecksumEntry &e) { add(e.path, {e.digest, e.size, e.readable}, buffer); });
  build();
}

// Files are gathered first and placed once their number is known.
// The files of one folder mostly follow each other: its hash is made once for them.
void ContentIndex::add(std::string_view path, const ContentSum &sum, std::string &buffer) {
  const std::size_t last = path.rfind('/');
  const std::string_view folder = last == std::string_view::npos ? std::string_view() : path.substr(0, last + 1);
  if (folder != m_lastFolder) {
    m_lastFolder.assign(folder);
    m_lastFolderHash = kRoot;
    for (std::string_view rest = folder; !rest.empty();) {
      const std::size_t slash = rest.find('/');
      m_lastFolderHash = below(m_lastFolderHash, nameHash(storedForm(rest.substr(0, slash), buffer)));
      rest.remove_prefix(slash + 1);
    }
  }
  const std::uint64_t name = nameHash(storedForm(path.substr(folder.size()), buffer));
  m_read.push_back({below(m_lastFolderHash, name), name, sum});
}

void ContentIndex::build() {
  std::size_t size = 16;
  while (size < 2 * m_read.size()) size *= 2;
  m_slots.assign(size, Slot{});
  for (const Slot &file : m_read) {
    std::size_t at = file.path & (size - 1);
    while (m_slots[at].path != 0 && m_slots[at].path != file.path) at = (at + 1) & (size - 1);
    if (m_slots[at].path == 0)
      m_slots[at] = file;
    else
      m_slots[at].name = kDropped;
  }
}

void ContentIndex::enter(std::string_view storedName) {
  m_folders.push_back(below(m_folders.back(), nameHash(storedName)));
}

void ContentIndex::leave() {
  if (m_folders.size() > 1) m_folders.pop_back();
}

const ContentSum *ContentIndex::find(std::string_view storedName) const {
  const std::uint64_t name = nameHash(storedName);
  const std::uint64_t path = below(m_folders.back(), name);
  if (m_slots.empty()) return nullptr;
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t at = path & mask; m_slots[at].path != 0; at = (at + 1) & mask)
    if (m_slots[at].path == path) return m_slots[at].name == name ? &m_slots[at].sum : nullptr;
  return nullptr;
}

}  // namespace catalog
