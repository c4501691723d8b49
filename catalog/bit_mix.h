// Spreading a hash over all its bits, for tables that pick their slots by the low bits.
#pragma once

#include <cstdint>

namespace catalog {

// splitmix64's finaliser: every bit of the input reaches every bit of the output.
inline std::uint64_t mixBits(std::uint64_t h) {
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  return h ^ (h >> 31);
}

}  // namespace catalog
