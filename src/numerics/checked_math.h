#pragma once

// The original platform trapped on invalid operations and division by zero; the
// analyses rely on that to abandon a source or slot whose numbers make no sense.
// These helpers raise the same faults explicitly where an argument can reach such
// an operation, instead of letting NaN or infinity flow into a report.
#include <cmath>

#include "core/errors.h"
#include "core/extended.h"

namespace ondrel::numerics_detail {

[[noreturn]] inline void InvalidOperation() {
  throw FloatingPointFault("Operação inválida em ponto flutuante");
}
[[noreturn]] inline void DivisionByZero() {
  throw FloatingPointFault("Divisão por zero em ponto flutuante");
}

inline Extended Log(Extended x) {
  if (x == 0) DivisionByZero();
  if (!(x > 0)) InvalidOperation();
  return std::log(x);
}

inline Extended Sqrt(Extended x) {
  if (!(x >= 0)) InvalidOperation();
  return std::sqrt(x);
}

inline Extended Div(Extended a, Extended b) {
  if (b == 0) {
    if (a == 0 || std::isnan(a)) InvalidOperation();
    DivisionByZero();
  }
  return a / b;
}

// A loop with no limit of its own must not spin forever on a NaN.
inline void RequireFinite(Extended x) {
  if (!std::isfinite(x)) InvalidOperation();
}

// Delphi's Round: to the nearest integer, halves to even.
inline long long RoundHalfEven(Extended x) {
  return std::llrint(x);
}

}  // namespace ondrel::numerics_detail
