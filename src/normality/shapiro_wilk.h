#pragma once

#include <vector>

#include "core/extended.h"

namespace ondrel::normality {

// Royston's algorithm AS R94 (Applied Statistics 44(4), 1995) for the Shapiro-Wilk W
// test, for complete samples (n1 = n). The descriptive statistics and the
// Shapiro-Wilk menu both use it.

// Fault codes of AS R94 (0 = none). A fault leaves w = 1 and pw = 1.
enum ShapiroWilkFault {
  kSwOk = 0,
  kSwTooFew = 1,       // n1 < 3
  kSwBadHalf = 3,      // n2 < n div 2
  kSwBadCensor = 4,    // n < n1
  kSwTooCensored = 5,  // (n - n1)/n > 0.8
  kSwZeroRange = 6,    // all values equal
  kSwNotSorted = 7,    // sample not in ascending order
};

struct ShapiroWilkResult {
  Extended w = 1;
  Extended pw = 1;  // upper-tail probability of W (its "Pr<W")
  int fault = kSwOk;
};

// The coefficients a(1..n div 2) for a sample of n (index 0 holds a(1)). Empty for
// n < 3.
std::vector<Extended> ShapiroWilkCoefficients(int n);

// Full test of an ascending sample with coefficients from ShapiroWilkCoefficients.
ShapiroWilkResult ShapiroWilkTest(const std::vector<Extended>& sorted,
                                  const std::vector<Extended>& a);
// Convenience: coefficients computed afresh.
ShapiroWilkResult ShapiroWilkTest(const std::vector<Extended>& sorted);

// Why a fault left W uncomputed, in the words the reports print after "não calculável: "
// ("menos de 3 valores", "todos os valores são iguais", ...); nullptr when there was no
// fault. A fault leaves W = 1 and Pr<W = 1, which must never be printed as a result:
// it would read as a perfectly normal sample.
const char* ShapiroWilkFaultReason(int fault);

// The probability of a given W for a sample of n (AS R94 mode 3). For n = 3 the
// value is not clamped and may fall just below 0.
ShapiroWilkResult ShapiroWilkProbability(Extended w, int n);

}  // namespace ondrel::normality
