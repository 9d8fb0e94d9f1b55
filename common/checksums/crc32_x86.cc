// CRC-32 by folding with carry-less multiplication (PCLMULQDQ), after Intel's
// "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ Instruction":
// four 128-bit lanes fold 64 bytes per step, then one lane, then a Barrett
// reduction gives the 32-bit register back. Everything stays in the
// bit-reflected domain of the zip CRC.
#include <immintrin.h>

#include "common/checksums/kernels.h"
#include "common/checksums/x86_cpu.h"

namespace common {

namespace {

constexpr std::uint64_t kPolynomial = 0x104C11DB7;

constexpr std::uint64_t reflect(std::uint64_t value, int bits) {
  std::uint64_t reflected = 0;
  for (int bit = 0; bit < bits; ++bit) reflected |= ((value >> bit) & 1) << (bits - 1 - bit);
  return reflected;
}

// x^exponent mod P, reflected and moved one bit up, as a multiplier of the reflected domain.
constexpr std::uint64_t fold_constant(int exponent) {
  std::uint64_t remainder = 1;
  for (int i = 0; i < exponent; ++i) {
    remainder <<= 1;
    if ((remainder >> 32) != 0) remainder ^= kPolynomial;
  }
  return reflect(remainder, 32) << 1;
}

// floor(x^64 / P), reflected: the Barrett reduction's quotient estimate.
constexpr std::uint64_t barrett_quotient() {
  std::uint64_t quotient = 0;
  unsigned __int128 rest = static_cast<unsigned __int128>(1) << 64;
  for (int shift = 64 - 32; shift >= 0; --shift) {
    if (((rest >> (shift + 32)) & 1) != 0) {
      quotient |= std::uint64_t{1} << shift;
      rest ^= static_cast<unsigned __int128>(kPolynomial) << shift;
    }
  }
  return reflect(quotient, 33);
}

// Folding across four lanes (512 bits), across one lane (128 bits), and 64 bits down to 32.
constexpr std::uint64_t kFold4Low = fold_constant(4 * 128 + 32);
constexpr std::uint64_t kFold4High = fold_constant(4 * 128 - 32);
constexpr std::uint64_t kFold1Low = fold_constant(128 + 32);
constexpr std::uint64_t kFold1High = fold_constant(128 - 32);
constexpr std::uint64_t kFold64 = fold_constant(64);
constexpr std::uint64_t kReflectedPolynomial = reflect(kPolynomial, 33);
constexpr std::uint64_t kBarrett = barrett_quotient();
// The values that the paper lists for this polynomial.
static_assert(kFold4Low == 0x154442BD4 && kFold4High == 0x1C6E41596);
static_assert(kFold1Low == 0x1751997D0 && kFold1High == 0x0CCAA009E);
static_assert(kFold64 == 0x163CD6124 && kReflectedPolynomial == 0x1DB710641);
static_assert(kBarrett == 0x1F7011641);

#define CRC32_TARGET __attribute__((target("pclmul,sse4.1")))

// The lane multiplied forward by the constants' distance, plus the next data.
CRC32_TARGET inline __m128i fold(__m128i lane, __m128i constants, __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
  const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

CRC32_TARGET inline __m128i load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The register after `count` bytes, a multiple of 16 and at least 64.
CRC32_TARGET std::uint32_t fold_blocks(std::uint32_t crc, const std::uint8_t* p,
                                       std::size_t count) {
  __m128i lane0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i lane1 = load(p + 16);
  __m128i lane2 = load(p + 32);
  __m128i lane3 = load(p + 48);
  p += 64;
  count -= 64;
  const __m128i fold4 = _mm_set_epi64x(kFold4High, kFold4Low);
  for (; count >= 64; count -= 64, p += 64) {
    lane0 = fold(lane0, fold4, load(p));
    lane1 = fold(lane1, fold4, load(p + 16));
    lane2 = fold(lane2, fold4, load(p + 32));
    lane3 = fold(lane3, fold4, load(p + 48));
  }
  const __m128i fold1 = _mm_set_epi64x(kFold1High, kFold1Low);
  __m128i lane = fold(lane0, fold1, lane1);
  lane = fold(lane, fold1, lane2);
  lane = fold(lane, fold1, lane3);
  for (; count >= 16; count -= 16, p += 16) lane = fold(lane, fold1, load(p));

  // 128 bits to 64, then to 32 with room for the reduction.
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  lane = _mm_xor_si128(_mm_srli_si128(lane, 8), _mm_clmulepi64_si128(lane, fold1, 0x10));
  const __m128i fold64 = _mm_set_epi64x(0, kFold64);
  lane = _mm_xor_si128(_mm_srli_si128(lane, 4),
                       _mm_clmulepi64_si128(_mm_and_si128(lane, low32), fold64, 0x00));

  // Barrett reduction: the remainder modulo P without a division.
  const __m128i barrett = _mm_set_epi64x(kBarrett, kReflectedPolynomial);
  __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(lane, low32), barrett, 0x10);
  __m128i product = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), barrett, 0x00);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(lane, product), 1));
}

std::uint32_t crc32_pclmul(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
  if (count < 64) return crc32_portable(crc, bytes, count);
  const std::size_t folded = count & ~std::size_t{15};
  crc = fold_blocks(crc, bytes, folded);
  return crc32_portable(crc, bytes + folded, count - folded);
}

}  // namespace

Crc32Kernel crc32_accelerated() {
  return x86_features().pclmul ? &crc32_pclmul : nullptr;
}

}  // namespace common
