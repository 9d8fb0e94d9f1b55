/*
 * Both digests go through one helper. It drives a Nettle hash descriptor in a single init, update
 * and digest pass, with its context and digest buffers sized from that descriptor.
 */
#include "distribution/release/digests.h"

#include <nettle/nettle-meta.h>

#include <cctype>
#include <cstdint>
#include <vector>

#include "common/checksums/sha1.h"

namespace release {

namespace {

// The digest of `bytes` by one of Nettle's hashes, in lower-case hexadecimal.
std::string hex_digest(const nettle_hash& hash, std::string_view bytes) {
  std::vector<std::uint8_t> context(hash.context_size);
  std::vector<std::uint8_t> digest(hash.digest_size);
  hash.init(context.data());
  hash.update(context.data(), bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  hash.digest(context.data(), digest.size(), digest.data());
  return common::hex_of(digest);
}

}  // namespace

std::string sha256_hex(std::string_view bytes) {
  return hex_digest(nettle_sha256, bytes);
}

std::string md5_hex(std::string_view bytes) {
  return hex_digest(nettle_md5, bytes);
}

std::string upper_case(std::string hex) {
  // The cast to unsigned char keeps std::toupper defined for bytes above 127.
  for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return hex;
}

}  // namespace release
