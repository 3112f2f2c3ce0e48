#pragma once

// The tails of the normal distribution and of Student's t, and the points
// that cut them, for tests that need a level far below 5 %.

#include <map>
#include <utility>

namespace complex32dynamic_stats {

// The chance that Student's t with degrees_of_freedom (any positive number)
// exceeds t: half the regularised incomplete beta function
// I(df / (df + t^2); df / 2, 1 / 2), by its continued fraction.
double student_t_upper_tail(double t, double degrees_of_freedom);

// The t that Student's t with degrees_of_freedom exceeds with the given
// chance, which lies in (0, 0.5], found by bisection of the tail.
double student_t_above(double chance, double degrees_of_freedom);

// The z that a standard normal variable exceeds with the given chance, which
// lies in (0, 0.5], found by bisection of the tail.
double normal_above(double chance);

// The points of Student's t that leave each chance above them, the normal's
// for infinite degrees of freedom, each found once: the machines of a
// ranking share a few of them.
class StudentPoints {
public:
  double point(double chance, double degrees_of_freedom);

private:
  std::map<std::pair<double, double>, double> points_;
};

// The first and second derivatives of the logarithm of the gamma function,
// for x > 0: the recurrence up to 10, then their asymptotic series.
double digamma(double x);
double trigamma(double x);

// The x > 0 whose trigamma is y > 0, found by bisection of the logarithm of
// x between 1e-12 and 1e12.
double inverse_trigamma(double y);

} // namespace complex32dynamic_stats
