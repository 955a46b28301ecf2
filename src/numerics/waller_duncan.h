#pragma once

#include <array>
#include <functional>
#include <utility>

namespace ondrel {

// A log integrand of the Waller-Duncan integrals: x (> 1) -> log value. It holds
// the parameters t, Fc, q and f it was created with.
using TLogFunc = std::function<double(double x)>;

// log N0(x) and log D0(x), the integrands of the numerator and denominator of the
// Bayesian k-ratio rule at trial critical value t, with Fc the F of the source, q
// its numerator degrees of freedom (k − 1 for k means) and f the error degrees of
// freedom. They throw
// FloatingPointFault where the logarithm or root of a non-positive value is needed.
TLogFunc CreateN0LogFunc(double t, double Fc, double q, double f);
TLogFunc CreateD0LogFunc(double t, double Fc, double q, double f);

// The 32-point Gauss-Legendre rule on (-1, 1), nodes ascending.
struct GaussLegendre32 {
  std::array<double, 32> nodes;
  std::array<double, 32> weights;
};
const GaussLegendre32& GaussLegendre32Rule();

// The pair (N, D) of the integrals over (1, inf), both scaled by the same factor
// exp(-m) (m the largest log integrand at the nodes), so only N/D is meaningful.
std::pair<double, double> WallerDuncanIntegrals(const TLogFunc& n0, const TLogFunc& d0);

// The Waller-Duncan critical t for the F value Fc of the source, f error degrees
// of freedom, q numerator degrees of freedom of Fc and k-ratio K: the root of N(t)/D(t) = K in [1,
// 40] (the bracket end when N/D - K keeps one sign on it), to about 1e-13 relative. Arguments that
// are not finite or K <= 0 throw a RuntimeFault ("Erro no cálculo:
// ..."); an arithmetic fault in the integrals (f + q = 1, Fc < 0) gives 20.5, the
// first midpoint of the bracket, as the search always did, and writes nothing.
double WallerDuncanT(double Fc, double f, double q, double K);

}  // namespace ondrel
