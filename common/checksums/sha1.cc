/*
 * Computes SHA-1 over bytes that arrive in pieces, in one of two ways. While holding_ is set,
 * update appends to held_ so that finish can give the whole message to the system's digest. Once
 * the total would pass kLongestHeld, stop_holding sends the held bytes through compress, and later
 * bytes go there directly. compress keeps a partial 64-byte block in block_ and passes whole
 * blocks to one kernel, chosen once per process. finish falls back to padding the streamed state,
 * and it leaves the object spent.
 */
#include "common/checksums/sha1.h"

#include <algorithm>
#include <cstring>

#include "common/checksums/kernels.h"
#include "common/checksums/system_sha1.h"

namespace common {

namespace {

// The kernel is chosen on the first call and kept in a function-local static, so later calls never
// ask the processor again.
Sha1Kernel fastest_sha1_kernel() {
  static const Sha1Kernel kernel = [] {
    const Sha1Kernel accelerated = sha1_accelerated();
    return accelerated != nullptr ? accelerated : &sha1_portable;
  }();
  return kernel;
}

}  // namespace

Sha1::Sha1()
    : holding_(system_sha1_available()),
      state_{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0} {}

void Sha1::update(const void* bytes, std::size_t count) {
  if (count == 0) return;
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  // Example: with 30 MiB held, adding 4 MiB would make 34 MiB, over the 32 MiB limit. The held 30
  // MiB are compressed first and the new 4 MiB after them, so byte order is kept.
  if (holding_ && held_.size() + count <= kLongestHeld) {
    held_.insert(held_.end(), p, p + count);
    return;
  }
  stop_holding();
  compress(p, count);
}

void Sha1::stop_holding() {
  if (!holding_) return;
  holding_ = false;
  // Moving the vector out releases held_'s memory once its bytes are hashed.
  const std::vector<std::uint8_t> held = std::move(held_);
  compress(held.data(), held.size());
}

void Sha1::compress(const std::uint8_t* p, std::size_t count) {
  if (count == 0) return;
  total_bytes_ += count;
  // A partial block is topped up first. If the new bytes still do not fill it, they stay in block_
  // and nothing reaches the kernel.
  if (block_used_ > 0) {
    const std::size_t take = std::min(count, block_.size() - block_used_);
    std::memcpy(block_.data() + block_used_, p, take);
    block_used_ += take;
    p += take;
    count -= take;
    if (block_used_ < block_.size()) return;
    fastest_sha1_kernel()(state_.data(), block_.data(), 1);
    block_used_ = 0;
  }
  // Example: with block_ empty and count 150, two blocks (128 bytes) go to the kernel, and the
  // last 22 bytes wait in block_ with block_used_ = 22.
  const std::size_t whole_blocks = count / block_.size();
  fastest_sha1_kernel()(state_.data(), p, whole_blocks);
  p += whole_blocks * block_.size();
  count -= whole_blocks * block_.size();
  std::memcpy(block_.data(), p, count);
  block_used_ = count;
}

Sha1Digest Sha1::finish() {
  if (holding_) {
    Sha1Digest digest;
    // If the system gives no digest, the held bytes are streamed here, and the padding below
    // finishes the digest as usual.
    const bool digested = system_sha1(held_.data(), held_.size(), digest);
    if (digested) {
      holding_ = false;
      // Swapping with an empty vector frees the buffer, which clear would keep.
      std::vector<std::uint8_t>().swap(held_);
      return digest;
    }
    stop_holding();
  }
  // The bit length is taken before padding because compress also counts the padding bytes in
  // total_bytes_.
  const std::uint64_t bits = total_bytes_ * 8;
  const std::uint8_t one_bit = 0x80;
  // Padding is 0x80, then zeros until 56 bytes of the block are used, then the 8-byte big-endian
  // bit length, which ends exactly on a block boundary. Example: a 3-byte message gets 0x80 at 3,
  // zeros at 4..55 and the value 24 at 56..63.
  compress(&one_bit, 1);
  const std::uint8_t zero = 0;
  while (block_used_ != 56) compress(&zero, 1);
  std::uint8_t length[8];
  for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  compress(length, sizeof length);
  Sha1Digest digest;
  // Each state word is written big-endian, the first word first.
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 4; ++j)
      digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
  }
  return digest;
}

Sha1Digest sha1_of(std::string_view bytes) {
  Sha1 sha1;
  sha1.update(bytes);
  return sha1.finish();
}

// Each byte gives two digits, high nibble first: 0xA5 gives "a5". Empty input gives an empty
// string.
std::string hex_of(std::span<const std::uint8_t> digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

}  // namespace common
