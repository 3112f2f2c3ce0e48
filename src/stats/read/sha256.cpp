/*
 * Computes SHA-256 digests of bytes in memory or of a file, which is read whole first. sha256_hex
 * feeds the full 64-byte blocks to compress in order, then one or two padded blocks made from what
 * is left. Each call carries the same State on, so blocks cannot be skipped or reordered.
 */
#include "read/sha256.hpp"

#include "read_file.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace complex32dynamic_stats {

namespace {

constexpr std::array<std::uint32_t, 64> round_constants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1,
    0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3,
    0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786,
    0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
    0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13,
    0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a,
    0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
    0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

using State = std::array<std::uint32_t, 8>;

std::uint32_t rotate_right(std::uint32_t word, int bits) {
  // The count must be from 1 to 31, since a shift by 32 is undefined; the calls here use 2 to 25.
  // For example, 1 turned right by 2 gives 0x40000000.
  return (word >> bits) | (word << (32 - bits));
}

void compress(State &state, const unsigned char *block) {
  std::array<std::uint32_t, 64> schedule{};
  // Words are built high byte first whatever the machine's own order: the bytes 61 62 63 80 become
  // 0x61626380.
  for (std::size_t k = 0; k < 16; ++k)
    schedule[k] = std::uint32_t{block[4 * k]} << 24 |
                  std::uint32_t{block[4 * k + 1]} << 16 |
                  std::uint32_t{block[4 * k + 2]} << 8 |
                  std::uint32_t{block[4 * k + 3]};
  // Each word needs words up to 16 places back, so they are filled upwards. Sums wrap at 32 bits,
  // as the algorithm requires.
  for (std::size_t k = 16; k < 64; ++k) {
    const std::uint32_t s0 = rotate_right(schedule[k - 15], 7) ^
                             rotate_right(schedule[k - 15], 18) ^
                             (schedule[k - 15] >> 3);
    const std::uint32_t s1 = rotate_right(schedule[k - 2], 17) ^
                             rotate_right(schedule[k - 2], 19) ^
                             (schedule[k - 2] >> 10);
    schedule[k] = schedule[k - 16] + s0 + schedule[k - 7] + s1;
  }
  // The rounds work on a copy, because the state from before the block is added back at the end.
  State work = state;
  for (std::size_t k = 0; k < 64; ++k) {
    // These are copies too, so assigning to work below cannot change a value still in use.
    const auto [a, b, c, d, e, f, g, h] = work;
    const std::uint32_t sum1 =
        rotate_right(e, 6) ^ rotate_right(e, 11) ^ rotate_right(e, 25);
    const std::uint32_t choice = (e & f) ^ (~e & g);
    const std::uint32_t first =
        h + sum1 + choice + round_constants[k] + schedule[k];
    const std::uint32_t sum0 =
        rotate_right(a, 2) ^ rotate_right(a, 13) ^ rotate_right(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    work = {first + sum0 + majority, a, b, c, d + first, e, f, g};
  }
  for (std::size_t k = 0; k < state.size(); ++k)
    state[k] += work[k];
}

} // namespace

std::string sha256_hex(std::string_view bytes) {
  State state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
  std::size_t whole_blocks = bytes.size() / 64;
  for (std::size_t k = 0; k < whole_blocks; ++k)
    compress(state, data + 64 * k);

  // The rest, a 1 bit, zeros, and the length in bits in the last 8 bytes.
  std::array<unsigned char, 128> tail{};
  const std::size_t rest = bytes.size() % 64;
  for (std::size_t k = 0; k < rest; ++k)
    tail[k] = data[64 * whole_blocks + k];
  tail[rest] = 0x80;
  // The 0x80 byte and the length take 9 bytes: a rest of 55 just fills one block, while 56 needs a
  // second.
  const std::size_t tail_size = rest < 56 ? 64 : 128;
  const std::uint64_t bit_count = std::uint64_t{bytes.size()} * 8;
  // The lowest byte goes last: 3 bytes of input are 24 bits, so tail[63] is 0x18 and the other
  // seven are 0.
  for (std::size_t k = 0; k < 8; ++k)
    tail[tail_size - 1 - k] = static_cast<unsigned char>(bit_count >> (8 * k));
  for (std::size_t offset = 0; offset < tail_size; offset += 64)
    compress(state, tail.data() + offset);

  constexpr const char *digits = "0123456789abcdef";
  std::string hex;
  for (std::uint32_t word : state)
    for (int shift = 28; shift >= 0; shift -= 4)
      hex += digits[(word >> shift) & 0xf];
  return hex;
}

std::string sha256_hex_of_file(const std::filesystem::path &path) {
  const std::optional<std::string> bytes =
      complex32dynamic_system::read_file(path);
  // An empty file still has a digest of 64 digits, so an empty result can only mean that reading
  // failed.
  return bytes ? sha256_hex(*bytes) : "";
}

} // namespace complex32dynamic_stats
