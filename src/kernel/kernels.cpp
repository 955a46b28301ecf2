/*
 * Bridges a kernel chosen at run time to the per-kernel templates, and maps each kernel to its
 * batch name and dialog caption. Each switch lets Gaussian break out to the final return.
 * KernelOfName inverts KernelName by trying each kernel, so the names are spelled in one place for
 * both directions.
 */
#include "kernel/kernels.h"

#include <cmath>

namespace ondrel::kernel {

Extended KernelValue(KernelKind kind, Extended u) {
  switch (kind) {
    case KernelKind::Uniform:
      return KernelValueOf<KernelKind::Uniform>(u);
    case KernelKind::Triangular:
      return KernelValueOf<KernelKind::Triangular>(u);
    case KernelKind::Epanechnikov:
      return KernelValueOf<KernelKind::Epanechnikov>(u);
    case KernelKind::Quartic:
      return KernelValueOf<KernelKind::Quartic>(u);
    case KernelKind::Gaussian:
      break;
  }
  // Reached by Gaussian and by a value outside the enumeration, so the function returns a value on
  // every path.
  return KernelValueOf<KernelKind::Gaussian>(u);
}

bool HasBoundedSupport(KernelKind kind) {
  return kind != KernelKind::Gaussian;
}

std::string_view KernelName(KernelKind kind) {
  switch (kind) {
    case KernelKind::Uniform:
      return "uniform";
    case KernelKind::Triangular:
      return "triangular";
    case KernelKind::Epanechnikov:
      return "epanechnikov";
    case KernelKind::Quartic:
      return "quartic";
    case KernelKind::Gaussian:
      break;
  }
  return "gaussian";
}

std::string_view KernelCaption(KernelKind kind) {
  switch (kind) {
    case KernelKind::Uniform:
      return "K(u)=0.5* I ( |u| <= 1)  - Uniforme";
    case KernelKind::Triangular:
      return "K(u)=( 1 - |u| ) * I ( |u| <= 1)  - Triangular";
    case KernelKind::Epanechnikov:
      return "K(u)=3*( 1 - u*u )/4 * I ( |u| <= 1)  - Epanechnikov";
    case KernelKind::Quartic:
      return "K(u)=15*[( 1 - u^2 )^2]/16 * I ( |u| <= 1)  - Quártica";
    case KernelKind::Gaussian:
      break;
  }
  return "K(u)=1/sqrt(2*Pi)*exp( - u^2 /2) - Gaussiana";
}

std::optional<KernelKind> KernelOfName(std::string_view name) {
  // The bounds are the first and last enumerator values; a kernel numbered beyond 5 would not be
  // found by name. The match is exact, including case.
  for (int code = 1; code <= 5; ++code) {
    const auto kind = static_cast<KernelKind>(code);
    if (KernelName(kind) == name) return kind;
  }
  return std::nullopt;
}

}  // namespace ondrel::kernel
