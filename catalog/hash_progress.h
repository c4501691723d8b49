// The progress of reading files for their checksums, as a line of Czech text.
#pragma once

#include <cstdint>
#include <string>

namespace catalog {

// "1,2 GiB", "340 MiB", "12 KiB", "512 B": one decimal below ten units.
std::string byteAmountText(std::uint64_t bytes);

// "Kontrolní součty: 1,2 GiB z 2,0 GiB, 150 MiB/s, zbývá 0:13" for `done` of `total` bytes read
// in `seconds`; speed and time left only once some bytes are read.
std::string hashProgressText(std::uint64_t done, std::uint64_t total, double seconds);

}  // namespace catalog
