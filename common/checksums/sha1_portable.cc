/*
 * Runs the SHA-1 compression function in plain C++. Each 64-byte block is read as sixteen
 * big-endian words and put through eighty rounds in four groups of twenty, and the result is added
 * into the state. The message schedule is extended on demand inside a 16-word ring rather than
 * stored as eighty words. Each group is a template instance, so its round function is fixed when
 * the code is compiled.
 */
#include "common/checksums/kernels.h"

namespace common {

namespace {

// It is called only with 1, 5 and 30, so neither shift reaches 32.
constexpr std::uint32_t rotate_left(std::uint32_t value, int bits) {
  return (value << bits) | (value >> (32 - bits));
}

std::uint32_t big_endian_word(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

struct Choose {
  std::uint32_t operator()(std::uint32_t b, std::uint32_t c, std::uint32_t d) const {
    // Takes c's bit where b's is 1 and d's bit where b's is 0, the same as (b & c) | (~b & d).
    return d ^ (b & (c ^ d));
  }
};
struct Parity {
  std::uint32_t operator()(std::uint32_t b, std::uint32_t c, std::uint32_t d) const {
    return b ^ c ^ d;
  }
};
struct Majority {
  std::uint32_t operator()(std::uint32_t b, std::uint32_t c, std::uint32_t d) const {
    // A bit is set where at least two of b, c and d have it set.
    return (b & c) | (d & (b | c));
  }
};

// The message schedule kept as a ring of 16 words, extended as the rounds need it.
struct Schedule {
  std::uint32_t w[16];
  // From round 16 on, w[round & 15] still holds word round − 16, the oldest word in the formula,
  // and the new word overwrites it. Rounds must therefore be asked for in order. Example: round 16
  // combines w[13], w[8], w[2] and w[0], and stores the result in w[0].
  std::uint32_t at(int round) {
    if (round < 16) return w[round];
    const std::uint32_t next = rotate_left(
        w[(round - 3) & 15] ^ w[(round - 8) & 15] ^ w[(round - 14) & 15] ^ w[round & 15], 1);
    w[round & 15] = next;
    return next;
  }
};

// Twenty rounds with one function and constant; the loop has no branch on the round.
template <typename Function>
void twenty_rounds(std::uint32_t (&v)[5], Schedule& schedule, int first, std::uint32_t k) {
  for (int round = first; round < first + 20; ++round) {
    const std::uint32_t next =
        rotate_left(v[0], 5) + Function()(v[1], v[2], v[3]) + v[4] + k + schedule.at(round);
    // The registers shift down: e takes d, d takes c, c takes b rotated by 30, b takes a, and a
    // takes the new value.
    v[4] = v[3];
    v[3] = v[2];
    v[2] = rotate_left(v[1], 30);
    v[1] = v[0];
    v[0] = next;
  }
}

}  // namespace

void sha1_portable(std::uint32_t* state, const std::uint8_t* blocks, std::size_t block_count) {
  for (; block_count > 0; --block_count, blocks += 64) {
    Schedule schedule;
    for (int i = 0; i < 16; ++i) schedule.w[i] = big_endian_word(blocks + 4 * i);
    std::uint32_t v[5] = {state[0], state[1], state[2], state[3], state[4]};
    twenty_rounds<Choose>(v, schedule, 0, 0x5A827999);
    twenty_rounds<Parity>(v, schedule, 20, 0x6ED9EBA1);
    twenty_rounds<Majority>(v, schedule, 40, 0x8F1BBCDC);
    twenty_rounds<Parity>(v, schedule, 60, 0xCA62C1D6);
    // The block's starting state is added back, modulo 2^32.
    for (int i = 0; i < 5; ++i) state[i] += v[i];
  }
}

}  // namespace common
