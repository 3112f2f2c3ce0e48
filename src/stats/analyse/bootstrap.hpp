#pragma once

// The bootstrap of a ratio of medians, written so that a seed gives the
// same interval, to the last bit, on every platform and at any number of
// threads: its generator, its draws of indexes and its resamples.

#include "analyse/statistics.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace complex32dynamic_stats {

// The SplitMix64 generator of 64-bit words: small, fast, and fully defined,
// so that a seed gives the same draws everywhere. Its state only grows by a
// constant each draw, so the generator k draws on is known without drawing.
class SplitMix64 {
public:
  static constexpr std::uint64_t increment = 0x9e3779b97f4a7c15;

  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  // The generator that seed gives once draws words have been drawn from it.
  static SplitMix64 after(std::uint64_t seed, std::uint64_t draws) {
    return SplitMix64(seed + draws * increment);
  }
  // Defined here so that the bootstrap's loop has it inline.
  std::uint64_t next() {
    state_ += increment;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  // A uniform index below count, with no bias: draws that fall in the
  // incomplete last block of count values are drawn again.
  std::size_t index_below(std::size_t count);

  friend bool operator==(const SplitMix64 &, const SplitMix64 &) = default;

private:
  std::uint64_t state_;
};

#ifdef __SIZEOF_INT128__
// A product of two words, which GCC and Clang give on 64-bit targets.
__extension__ typedef unsigned __int128 WordProduct;
#endif

// Draws indexes below a fixed count exactly as SplitMix64::index_below does,
// with its divisions worked out once: the bootstrap draws billions, so the
// draw is defined here, inline in its loop.
class IndexRange {
public:
  explicit IndexRange(std::size_t count);
  std::size_t draw(SplitMix64 &generator) const {
    std::uint64_t word = generator.next();
    while (word > limit_)
      [[unlikely]] word = generator.next();
    return static_cast<std::size_t>(remainder(word));
  }
  // Draws a resample's indexes, one for each of the count values, and adds
  // each to its count in counts, which holds count of them. The range is
  // copied so that the stores, which may be bytes, cannot alias its words,
  // and these stay in registers.
  template <typename Count>
  void count_draws(SplitMix64 &generator, Count *counts) const {
    const IndexRange range = *this;
    for (std::uint64_t k = 0; k < range.count_; ++k)
      ++counts[range.draw(generator)];
  }
  // Moves the generator on as draw does, without working out the index.
  void pass_over(SplitMix64 &generator) const {
    std::uint64_t word = generator.next();
    while (word > limit_)
      [[unlikely]] word = generator.next();
  }

private:
  std::uint64_t count_;
  // The largest word that falls in a complete block of count values.
  std::uint64_t limit_;
  // floor(2^64 / count), for a remainder by two multiplications; 0 where
  // the compiler has no 128-bit product.
  std::uint64_t reciprocal_ = 0;

  std::uint64_t remainder(std::uint64_t word) const {
#ifdef __SIZEOF_INT128__
    if (reciprocal_ != 0) {
      // The estimated quotient is the true one or one less, so the remainder
      // needs at most one correction.
      const auto quotient = static_cast<std::uint64_t>(
          (static_cast<WordProduct>(word) * reciprocal_) >> 64);
      const std::uint64_t rest = word - quotient * count_;
      return rest >= count_ ? rest - count_ : rest;
    }
#endif
    return word % count_;
  }
};

inline constexpr std::uint64_t bootstrap_seed = 0x636f6d706c657832;
inline constexpr std::size_t bootstrap_resamples = 10000;

// The 95 % percentile bootstrap interval of median(second) / median(first):
// both samples are resampled with replacement, each time, from one
// generator seeded with seed.
Interval bootstrap_ratio_interval(const std::vector<double> &first,
                                  const std::vector<double> &second,
                                  std::uint64_t seed = bootstrap_seed,
                                  std::size_t resamples = bootstrap_resamples);

// A sample sorted once, and where each of its values went.
struct SortedSample {
  std::vector<double> values;
  // Of each value of the sample as given, its place in values.
  std::vector<std::uint32_t> place;
  // Of each place in values, the index of its value in the sample.
  std::vector<std::uint32_t> order;
};

// The same interval in parts of its resamples, which threads may draw at
// the same time. A part starts its generator where the draws before it
// would leave it if none were drawn again; where some were (one word in
// about 2^64 / count, so hardly ever), the parts after are drawn again from
// the right place before the interval is taken. It is therefore the interval
// of bootstrap_ratio_interval, to the last bit, however the parts are shared.
class RatioBootstrap {
public:
  RatioBootstrap(const std::vector<double> &first,
                 const std::vector<double> &second,
                 std::uint64_t seed = bootstrap_seed,
                 std::size_t resamples = bootstrap_resamples);
  std::size_t parts() const { return parts_.size(); }
  // Draws the resamples of one part; different parts may be drawn at once.
  void draw(std::size_t part);
  // Once every part is drawn.
  Interval interval();

private:
  struct Part {
    std::size_t begin = 0;
    std::size_t end = 0;
    // Where its generator started, and where it ended.
    SplitMix64 start{0};
    SplitMix64 finish{0};
    bool drawn = false;
  };
  SortedSample first_;
  SortedSample second_;
  std::uint64_t seed_;
  std::vector<Part> parts_;
  // Of each resample, in order.
  std::vector<double> ratios_;

  void draw_from(Part &part, SplitMix64 start);
};

// The second sides of every resample of a bootstrap, for second samples of
// one size: which values a resample draws depends on the generator and the
// size alone, never on the values, so the draws are made once for every
// sample of that size. While the counts fit in kept_bytes, how often each
// value was drawn is kept, a byte per value and resample up to
// largest_byte_size values and two bytes beyond, and a sample's resample
// costs only the walk to its median; beyond that, the generator is kept
// where each resample's draws begin, and they are drawn again for each
// sample.
class SecondSides {
public:
  // A count of size draws fits in a byte up to this size.
  static constexpr std::size_t largest_byte_size = 255;
  // The most memory one side's counts may hold: a machine of ten times a
  // fleet's usual runs still shares its draws, and the four sides of a
  // ranking stay within 64 MiB.
  static constexpr std::size_t kept_bytes = std::size_t{16} << 20;

  // Whether the counts of size values are kept over resamples.
  static bool keeps(std::size_t size, std::size_t resamples) {
    return size <= largest_byte_size ||
           (size <= UINT16_MAX && size * resamples * 2 <= kept_bytes);
  }

  SecondSides(std::size_t size, std::size_t resamples);
  // The second side of resample, drawn from generator as it stands; the
  // generator is left after those draws.
  void draw(std::size_t resample, SplitMix64 &generator);
  // Calls use(resample, drawn) for each resample in order, where drawn(k)
  // is how often the k-th value of the sample was drawn in it.
  template <typename Use> void visit(Use use) const {
    if (size_ <= largest_byte_size) {
      visit_rows(kept_.data(), use);
      return;
    }
    if (keeps(size_, resamples_)) {
      visit_rows(kept_wide_.data(), use);
      return;
    }
    std::vector<std::uint32_t> drawn(size_);
    for (std::size_t resample = 0; resample < resamples_; ++resample) {
      std::fill(drawn.begin(), drawn.end(), 0);
      SplitMix64 generator = starts_[resample];
      indexes_.count_draws(generator, drawn.data());
      use(resample, [&drawn](std::size_t k) { return std::size_t{drawn[k]}; });
    }
  }

private:
  std::size_t size_;
  std::size_t resamples_;
  IndexRange indexes_;
  // A row of size_ counts per resample, in bytes or in two bytes, or else
  // where each one's draws begin.
  std::vector<std::uint8_t> kept_;
  std::vector<std::uint16_t> kept_wide_;
  std::vector<SplitMix64> starts_;

  template <typename Count, typename Use>
  void visit_rows(const Count *counts, Use &use) const {
    for (std::size_t resample = 0; resample < resamples_; ++resample) {
      const Count *row = counts + resample * size_;
      use(resample, [row](std::size_t k) { return std::size_t{row[k]}; });
    }
  }
};

// The first side of every resample of a bootstrap whose second side is
// drawn from the same generator after it: what first_side(generator) gives
// of each resample, in figures, which hold a place for each, and the second
// sides, drawn with the same rejection as a whole bootstrap draws them.
template <typename Figure, typename FirstSide>
void draw_first_sides(std::uint64_t seed, FirstSide first_side,
                      std::vector<Figure> &figures, SecondSides &second_sides) {
  SplitMix64 generator(seed);
  for (std::size_t resample = 0; resample < figures.size(); ++resample) {
    figures[resample] = first_side(generator);
    second_sides.draw(resample, generator);
  }
}

// The first sample's side of bootstrap_ratio_interval, for many second
// samples of one size, as rank compares every machine with one baseline:
// per resample, the first sample's median, and the second sides drawn once
// for all second samples. ratio_interval gives bootstrap_ratio_interval's
// interval to the last bit, with none of its draws while SecondSides keeps
// the second sides' counts and half of them beyond.
class SharedFirstSample {
public:
  SharedFirstSample(const std::vector<double> &first, std::size_t second_size,
                    std::uint64_t seed = bootstrap_seed,
                    std::size_t resamples = bootstrap_resamples);
  // second must hold second_size values.
  Interval ratio_interval(const std::vector<double> &second) const;

private:
  std::vector<double> medians_;
  SecondSides second_sides_;
};

} // namespace complex32dynamic_stats
