#pragma once

// Helpers for the accuracy tests: the largest error over a grid of arguments, with
// the arguments where it occurred for the failure message.
#include <cmath>
#include <sstream>
#include <string>

namespace ondrel::testing {

class WorstError {
 public:
  // Records |got - expected| / scale (scale 1: absolute error).
  void Note(long double got, long double expected, long double scale, const std::string& where) {
    const long double error = std::fabs(got - expected) / scale;
    if (!(error <= worst_)) {  // also catches NaN
      worst_ = std::isnan(error) ? INFINITY : error;
      where_ = where + " got " + Text(got) + " expected " + Text(expected);
    }
  }
  void Absolute(long double got, long double expected, const std::string& where) {
    Note(got, expected, 1, where);
  }
  // Relative error; absolute where the expected value is 0.
  void Relative(long double got, long double expected, const std::string& where) {
    Note(got, expected, expected == 0 ? 1 : std::fabs(expected), where);
  }
  long double Worst() const { return worst_; }
  const std::string& Where() const { return where_; }

 private:
  static std::string Text(long double v) {
    std::ostringstream s;
    s.precision(18);
    s << v;
    return s.str();
  }
  long double worst_ = 0;
  std::string where_;
};

// "name(a, b, c)" for the failure messages.
template <class... Args>
std::string Call(const char* name, const Args&... args) {
  std::ostringstream s;
  s.precision(17);
  s << name << '(';
  const char* sep = "";
  ((s << sep << args, sep = ", "), ...);
  s << ')';
  return s.str();
}

}  // namespace ondrel::testing
