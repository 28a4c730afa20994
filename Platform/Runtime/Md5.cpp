#include "Platform/Runtime/Md5.h"

#include <openssl/evp.h>

#include "Platform/Runtime/Exception.h"

namespace System {

namespace {
// Fetched once: a fetch per digest would search the provider tables on every call. Kept
// for the life of the process.
const EVP_MD* Algorithm() {
  static const EVP_MD* const md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  return md;
}

Md5::Digest Hash(const void* data, std::size_t size) {
  const EVP_MD* md = Algorithm();
  if (!md) throw InvalidOperationException("The MD5 digest is not available.");
  Md5::Digest digest{};
  unsigned int length = 0;
  // EVP_Digest reads nothing for a size of 0, but wants a valid pointer all the same.
  static constexpr unsigned char empty = 0;
  if (EVP_Digest(size ? data : &empty, size, digest.data(), &length, md, nullptr) != 1 ||
      length != Md5::HashSize) {
    throw InvalidOperationException("The MD5 digest could not be computed.");
  }
  return digest;
}
}  // namespace

Md5::Digest Md5::ComputeHash(std::span<const std::uint8_t> data) { return Hash(data.data(), data.size()); }

Md5::Digest Md5::ComputeHash(std::string_view bytes) { return Hash(bytes.data(), bytes.size()); }

}  // namespace System
