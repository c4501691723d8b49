// SHA-256 through OpenSSL's EVP interface, the digests that sha256sum and published hashes agree with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace catalog {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256 &) = delete;
  Sha256 &operator=(const Sha256 &) = delete;

  void update(const char *bytes, std::size_t size);
  // The digest of everything given since the start or the last finish(); starts anew.
  Sha256Digest finish();

 private:
  void *m_context;  // EVP_MD_CTX, kept out of this header
};

// 64 lower-case hex digits, as sha256sum writes them.
std::string hexOf(const Sha256Digest &digest);
// The digest of 64 hex digits of either case; false for anything else.
bool parseHex(std::string_view hex, Sha256Digest &digest);

}  // namespace catalog
