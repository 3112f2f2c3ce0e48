#include "analyse/distributions.hpp"

#include <cmath>

namespace complex32dynamic_stats {

namespace {

// The point where a falling tail meets the chance: the upper end doubled
// until the tail lies below it, then the interval halved until its ends
// are neighbours, the same steps on every platform.
template <typename Tail> double point_above(double chance, Tail tail) {
  double low = 0;
  double high = 1;
  while (tail(high) > chance && high < 1e300)
    high *= 2;
  for (;;) {
    const double middle = low + (high - low) / 2;
    if (!(middle > low && middle < high))
      return high;
    if (tail(middle) > chance)
      low = middle;
    else
      high = middle;
  }
}

// The continued fraction of the incomplete beta function, evaluated by the
// modified method of Lentz until a step changes it by less than a part in
// 1e15.
double beta_continued_fraction(double a, double b, double x) {
  constexpr double tiny = 1e-300;
  auto guarded = [](double value) {
    return std::fabs(value) < tiny ? tiny : value;
  };
  double c = 1;
  double d = 1 / guarded(1 - (a + b) * x / (a + 1));
  double fraction = d;
  for (int m = 1; m <= 10000; ++m) {
    const double step = m;
    const double even =
        step * (b - step) * x / ((a - 1 + 2 * step) * (a + 2 * step));
    d = 1 / guarded(1 + even * d);
    c = guarded(1 + even / c);
    fraction *= d * c;
    const double odd = -(a + step) * (a + b + step) * x /
                       ((a + 2 * step) * (a + 1 + 2 * step));
    d = 1 / guarded(1 + odd * d);
    c = guarded(1 + odd / c);
    const double change = d * c;
    fraction *= change;
    if (std::fabs(change - 1) < 1e-15)
      break;
  }
  return fraction;
}

// I_x(a, b), from the side where the fraction converges fast.
double regularised_incomplete_beta(double a, double b, double x) {
  if (!(x > 0))
    return 0;
  if (!(x < 1))
    return 1;
  const double front =
      std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
               a * std::log(x) + b * std::log1p(-x));
  if (x < (a + 1) / (a + b + 2))
    return front * beta_continued_fraction(a, b, x) / a;
  return 1 - front * beta_continued_fraction(b, a, 1 - x) / b;
}

} // namespace

double student_t_upper_tail(double t, double degrees_of_freedom) {
  if (t < 0)
    return 1 - student_t_upper_tail(-t, degrees_of_freedom);
  const double df = degrees_of_freedom;
  return regularised_incomplete_beta(df / 2, 0.5, df / (df + t * t)) / 2;
}

double student_t_above(double chance, double degrees_of_freedom) {
  return point_above(chance, [degrees_of_freedom](double t) {
    return student_t_upper_tail(t, degrees_of_freedom);
  });
}

double normal_above(double chance) {
  return point_above(
      chance, [](double z) { return std::erfc(z / std::sqrt(2.0)) / 2; });
}

double StudentPoints::point(double chance, double degrees_of_freedom) {
  const auto [found, added] =
      points_.try_emplace(std::make_pair(chance, degrees_of_freedom), 0);
  if (added)
    found->second = std::isinf(degrees_of_freedom)
                        ? normal_above(chance)
                        : student_t_above(chance, degrees_of_freedom);
  return found->second;
}

double digamma(double x) {
  double shift = 0;
  for (; x < 10; x += 1)
    shift -= 1 / x;
  const double f = 1 / (x * x);
  return shift + std::log(x) - 0.5 / x -
         f * (1.0 / 12 -
              f * (1.0 / 120 - f * (1.0 / 252 - f * (1.0 / 240 - f / 132))));
}

double trigamma(double x) {
  double shift = 0;
  for (; x < 10; x += 1)
    shift += 1 / (x * x);
  const double f = 1 / (x * x);
  return shift + 1 / x + f / 2 +
         f / x *
             (1.0 / 6 -
              f * (1.0 / 30 - f * (1.0 / 42 - f * (1.0 / 30 - 5 * f / 66))));
}

double inverse_trigamma(double y) {
  // Trigamma falls from infinity to 0 as x grows.
  double low = std::log(1e-12);
  double high = std::log(1e12);
  for (;;) {
    const double middle = low + (high - low) / 2;
    if (!(middle > low && middle < high))
      return std::exp(middle);
    if (trigamma(std::exp(middle)) > y)
      low = middle;
    else
      high = middle;
  }
}

} // namespace complex32dynamic_stats
