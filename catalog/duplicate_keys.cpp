/*
 * Holds one constant table of the duplicate keys, handed out whole as a span or searched by
 * command-line name.
 */
#include "catalog/duplicate_keys.h"

#include <algorithm>
#include <iterator>

namespace catalog {

namespace {

// The order is what callers see, and the first row must stay the one its texts call the default.
// The line breaks around ".I" are needed because roff takes a request only at the start of a line.
constexpr DuplicateKeyChoice kChoices[] = {
    {DuplicateKey::kNameSize, "name+size", "jméno + velikost", "jméno a velikost (výchozí)",
     "name and size (the default)"},
    {DuplicateKey::kNameSizeDate, "name+size+date", "jméno + velikost + datum", "jméno, velikost a datum",
     "name, size and date"},
    {DuplicateKey::kSizeDate, "size+date", "velikost + datum (možné shody)",
     "velikost a datum (možné kopie pod jiným jménem)", "size and date (possible copies under other names)"},
    {DuplicateKey::kName, "name", "jen jméno", "jen jméno", "the name alone"},
    {DuplicateKey::kContent, "content", "obsah (SHA-256)",
     "obsah: kontrolní součet SHA-256 a plná velikost (katalogy bez součtů se neporovnají)",
     "the content: the same SHA-256 and the same full size, as the catalog's\n.I NAME.cd.sha256\nrecords them; "
     "catalogs without checksums are not compared and are named on standard error"},
};

}  // namespace

std::span<const DuplicateKeyChoice> duplicateKeyChoices() { return kChoices; }

// The match is exact, case included: "size+date" gives kSizeDate, while "Size+Date" or an unknown
// name gives nullopt.
std::optional<DuplicateKey> duplicateKeyNamed(std::string_view name) {
  const auto found = std::find_if(std::begin(kChoices), std::end(kChoices),
                                  [name](const DuplicateKeyChoice &c) { return c.name == name; });
  if (found == std::end(kChoices)) return std::nullopt;
  return found->key;
}

}  // namespace catalog
