// SHA-1 with the SHA extensions: SHA1RNDS4 does four rounds, SHA1NEXTE
// derives the next E, SHA1MSG1 and SHA1MSG2 extend the message schedule. A
// block is twenty groups of four rounds.
#include <immintrin.h>

#include <utility>

#include "common/checksums/kernels.h"
#include "common/checksums/x86_cpu.h"

namespace common {

namespace {

#define SHA1_TARGET __attribute__((target("sha,ssse3,sse4.1")))

// One group of four rounds. From group 4 on, the schedule's words for the
// group replace those of four groups back in the ring of four.
template <int kGroup>
SHA1_TARGET inline void four_rounds(__m128i& abcd, __m128i& previous_abcd, __m128i (&w)[4]) {
  if constexpr (kGroup >= 4) {
    const __m128i mixed = _mm_sha1msg1_epu32(w[kGroup % 4], w[(kGroup + 1) % 4]);
    w[kGroup % 4] =
        _mm_sha1msg2_epu32(_mm_xor_si128(mixed, w[(kGroup + 2) % 4]), w[(kGroup + 3) % 4]);
  }
  const __m128i e = _mm_sha1nexte_epu32(previous_abcd, w[kGroup % 4]);
  previous_abcd = abcd;
  abcd = _mm_sha1rnds4_epu32(abcd, e, kGroup / 5);
}

template <int... kGroups>
SHA1_TARGET inline void groups(std::integer_sequence<int, kGroups...>, __m128i& abcd,
                               __m128i& previous_abcd, __m128i (&w)[4]) {
  (four_rounds<kGroups + 1>(abcd, previous_abcd, w), ...);
}

SHA1_TARGET void sha1_sha_extensions(std::uint32_t* state, const std::uint8_t* blocks,
                                     std::size_t block_count) {
  // The words are big-endian in the message, and ABCD sits with A in the high lane.
  const __m128i byte_swap = _mm_set_epi64x(0x0001020304050607, 0x08090A0B0C0D0E0F);
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
  for (; block_count > 0; --block_count, blocks += 64) {
    __m128i w[4];
    for (int i = 0; i < 4; ++i) {
      w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)),
                              byte_swap);
    }
    const __m128i saved_abcd = abcd;
    __m128i previous_abcd = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, _mm_add_epi32(e0, w[0]), 0);
    groups(std::make_integer_sequence<int, 19>(), abcd, previous_abcd, w);
    e0 = _mm_sha1nexte_epu32(previous_abcd, e0);
    abcd = _mm_add_epi32(abcd, saved_abcd);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
  state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

}  // namespace

Sha1Kernel sha1_accelerated() {
  return x86_features().sha ? &sha1_sha_extensions : nullptr;
}

}  // namespace common
