#include "analyse/bootstrap.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace complex32dynamic_stats {

std::size_t SplitMix64::index_below(std::size_t count) {
  return IndexRange(count).draw(*this);
}

IndexRange::IndexRange(std::size_t count)
    : count_(count),
      // The largest multiple of count that the 2^64 words hold, minus one.
      limit_(UINT64_MAX - (UINT64_MAX % count_ + 1) % count_) {
#ifdef __SIZEOF_INT128__
  if (count_ > 1)
    reciprocal_ = static_cast<std::uint64_t>(
        (static_cast<WordProduct>(1) << 64) / count_);
#endif
}

namespace {

// Resamples per part of a bootstrap: enough that a part's start costs
// nothing next to its draws, few enough that the parts of one interval keep
// many processors busy.
constexpr std::size_t resamples_per_part = 500;

// Up to this many values, a draw is counted at its value's place in the
// sorted sample, so that the walk to the median reads the counts one after
// the other; the places and the counts, 8 bytes a value, then stay in the
// processor's nearest caches, and the extra load costs next to nothing
// beside the draw's multiplications. Beyond, that second scattered access a
// draw would leave the cache, so a draw is counted at its index and the walk
// gathers the counts through the order.
constexpr std::size_t most_counted_by_place = 16384;

// A sample sorted once, so that the median of a resample is found by
// counting how often each value was drawn and walking the counts in sorted
// order, in time linear in its size, instead of sorting every resample. It
// is the same value a sort would give, to the last bit. The places, indexes
// and counts are 32 bits wide so that they stay in the processor's cache
// for 100,000 runs; a series of 2^32 runs would not fit in memory anyway.
class Resampler {
public:
  Resampler(const std::vector<double> &sorted,
            const std::vector<std::uint32_t> &place,
            const std::vector<std::uint32_t> &order)
      : sorted_(sorted), place_(place), order_(order), draws_(sorted.size()),
        indexes_(sorted.size()) {}

  // Draws as many indexes into the sample as it holds, as a resample with
  // replacement, and returns the resample's median.
  double median(SplitMix64 &generator) {
    if (sorted_.size() <= most_counted_by_place)
      return median_counting<true>(generator);
    return median_counting<false>(generator);
  }

private:
  const std::vector<double> &sorted_;
  const std::vector<std::uint32_t> &place_;
  const std::vector<std::uint32_t> &order_;
  // How often each value was drawn: by its place, or by its index.
  std::vector<std::uint32_t> draws_;
  IndexRange indexes_;

  template <bool by_place> double median_counting(SplitMix64 &generator) {
    const std::size_t n = sorted_.size();
    std::fill(draws_.begin(), draws_.end(), 0);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t index = indexes_.draw(generator);
      ++draws_[by_place ? place_[index] : index];
    }
    return median_of_draws(
        n,
        [this](std::size_t rank) {
          return draws_[by_place ? rank : order_[rank]];
        },
        [this](std::size_t rank) { return sorted_[rank]; });
  }
};

SortedSample sorted_sample(const std::vector<double> &sample) {
  std::vector<std::uint32_t> order(sample.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&sample](std::uint32_t a, std::uint32_t b) {
                     return sample[a] < sample[b];
                   });
  SortedSample sorted;
  sorted.place.resize(sample.size());
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    sorted.values.push_back(sample[order[rank]]);
    sorted.place[order[rank]] = static_cast<std::uint32_t>(rank);
  }
  sorted.order = std::move(order);
  return sorted;
}

} // namespace

RatioBootstrap::RatioBootstrap(const std::vector<double> &first,
                               const std::vector<double> &second,
                               std::uint64_t seed, std::size_t resamples)
    : first_(sorted_sample(first)), second_(sorted_sample(second)), seed_(seed),
      ratios_(resamples) {
  for (std::size_t begin = 0; begin < resamples; begin += resamples_per_part) {
    Part part;
    part.begin = begin;
    part.end = std::min(resamples, begin + resamples_per_part);
    parts_.push_back(part);
  }
}

void RatioBootstrap::draw(std::size_t part) {
  const std::uint64_t draws_per_resample =
      first_.values.size() + second_.values.size();
  draw_from(parts_[part],
            SplitMix64::after(seed_, parts_[part].begin * draws_per_resample));
}

void RatioBootstrap::draw_from(Part &part, SplitMix64 start) {
  Resampler first(first_.values, first_.place, first_.order);
  Resampler second(second_.values, second_.place, second_.order);
  SplitMix64 generator = start;
  for (std::size_t resample = part.begin; resample < part.end; ++resample) {
    const double first_median = first.median(generator);
    ratios_[resample] = second.median(generator) / first_median;
  }
  part.start = start;
  part.finish = generator;
  part.drawn = true;
}

Interval RatioBootstrap::interval() {
  for (std::size_t part = 0; part < parts_.size(); ++part) {
    if (!parts_[part].drawn)
      draw(part);
    if (part > 0 && !(parts_[part].start == parts_[part - 1].finish))
      draw_from(parts_[part], parts_[part - 1].finish);
  }
  return percentile_interval(ratios_);
}

SecondSides::SecondSides(std::size_t size, std::size_t resamples)
    : size_(size), resamples_(resamples), indexes_(size) {
  if (size_ <= largest_byte_size)
    kept_.resize(resamples_ * size_);
  else if (keeps(size_, resamples_))
    kept_wide_.resize(resamples_ * size_);
  else
    starts_.resize(resamples_, SplitMix64(0));
}

void SecondSides::draw(std::size_t resample, SplitMix64 &generator) {
  if (size_ <= largest_byte_size) {
    indexes_.count_draws(generator, kept_.data() + resample * size_);
    return;
  }
  if (keeps(size_, resamples_)) {
    indexes_.count_draws(generator, kept_wide_.data() + resample * size_);
    return;
  }
  starts_[resample] = generator;
  for (std::size_t k = 0; k < size_; ++k)
    indexes_.pass_over(generator);
}

SharedFirstSample::SharedFirstSample(const std::vector<double> &first,
                                     std::size_t second_size,
                                     std::uint64_t seed, std::size_t resamples)
    : medians_(resamples), second_sides_(second_size, resamples) {
  const SortedSample sorted = sorted_sample(first);
  Resampler resampler(sorted.values, sorted.place, sorted.order);
  draw_first_sides(
      seed,
      [&resampler](SplitMix64 &generator) {
        return resampler.median(generator);
      },
      medians_, second_sides_);
}

Interval
SharedFirstSample::ratio_interval(const std::vector<double> &second) const {
  const SortedSample sorted = sorted_sample(second);
  std::vector<double> ratios(medians_.size());
  second_sides_.visit([&](std::size_t resample, auto drawn) {
    const double median = median_of_draws(
        sorted.values.size(),
        [&sorted, &drawn](std::size_t rank) {
          return drawn(sorted.order[rank]);
        },
        [&sorted](std::size_t rank) { return sorted.values[rank]; });
    ratios[resample] = median / medians_[resample];
  });
  return percentile_interval(ratios);
}

Interval bootstrap_ratio_interval(const std::vector<double> &first,
                                  const std::vector<double> &second,
                                  std::uint64_t seed, std::size_t resamples) {
  RatioBootstrap bootstrap(first, second, seed, resamples);
  return bootstrap.interval();
}

} // namespace complex32dynamic_stats
