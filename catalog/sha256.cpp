/*
 * Hashes bytes through one OpenSSL digest context and turns digests into hex text and back.
 * Construction and finish() both leave the context initialised, so update() may follow either and
 * one object serves many inputs in turn. A failed OpenSSL call throws.
 */
#include "catalog/sha256.h"

#include <openssl/evp.h>

#include <new>
#include <stdexcept>

#include "catalog/plain_numbers.h"

namespace catalog {

namespace {

// Fetched once: an implicit fetch at every file's start would cost more than a small file's hash.
const EVP_MD *sha256Method() {
  static EVP_MD *const kMethod = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  // The static keeps a failed fetch too, so every later call throws again without retrying.
  if (kMethod == nullptr) throw std::runtime_error("OpenSSL has no SHA-256");
  return kMethod;
}

EVP_MD_CTX *context(void *p) { return static_cast<EVP_MD_CTX *>(p); }

void start(void *p) {
  if (EVP_DigestInit_ex(context(p), sha256Method(), nullptr) != 1) throw std::runtime_error("SHA-256 init");
}


}  // namespace

Sha256::Sha256() : m_context(EVP_MD_CTX_new()) {
  if (m_context == nullptr) throw std::bad_alloc();
  start(m_context);
}

Sha256::~Sha256() { EVP_MD_CTX_free(context(m_context)); }

void Sha256::update(const char *bytes, std::size_t size) {
  // With size 0 OpenSSL is not called, so `bytes` may then be null.
  if (size > 0 && EVP_DigestUpdate(context(m_context), bytes, size) != 1) throw std::runtime_error("SHA-256 update");
}

Sha256Digest Sha256::finish() {
  Sha256Digest digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context(m_context), digest.data(), &length) != 1 || length != digest.size())
    throw std::runtime_error("SHA-256 final");
  // A finalised context takes no more updates until it is initialised again.
  start(m_context);
  return digest;
}

std::string hexOf(const Sha256Digest &digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(64);
  for (std::uint8_t byte : digest) {
    // High half first: 0xA7 gives "a7".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

bool parseHex(std::string_view hex, Sha256Digest &digest) {
  if (hex.size() != 64) return false;
  for (std::size_t i = 0; i < 32; ++i) {
    const int high = hexDigitValue(hex[2 * i]), low = hexDigitValue(hex[2 * i + 1]);
    // On failure the bytes already decoded stay in `digest`.
    if (high < 0 || low < 0) return false;
    digest[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return true;
}

}  // namespace catalog
