#include "anova/box_cox.h"

#include <algorithm>
#include <array>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <limits>
#include <memory>

#include "anova/model_fit.h"
#include "core/number_format.h"
#include "numerics/chi_square.h"

namespace ondrel::anova {
namespace {

const std::string kDashes = std::string(80, '-') + "\r\n";
constexpr std::array<Extended, 7> kPowers = {-2, -1, -0.5L, 0, 0.5L, 1, 2};

}  // namespace

struct BoxCoxLikelihood::Impl {
  std::vector<double> deviation;      // per entering record, ln y − mean ln y
  std::vector<std::uint32_t> cellOf;  // per entering record
  std::vector<Extended> counts;       // per cell
  std::unique_ptr<CellProjector> projector;
  Extended geometricMean = 0;
  Extended n = 0;
  // Scratch of one evaluation, kept so that the many evaluations of a profile at a
  // million records do not allocate.
  mutable std::vector<double> z;
  mutable std::vector<Extended> means;
};

BoxCoxLikelihood::BoxCoxLikelihood(const AnovaRequest& request, const WorkingData& data,
                                   const Response& response)
    : impl_(std::make_unique<Impl>()) {
  const ModelLayout layout = LayoutOf(request, data);
  const CellTable cells = data.Cells(layout.columns, response);
  const std::vector<std::uint32_t> cellOf = CellOfRecords(data, layout.columns, response, cells);
  std::vector<Extended> logs;
  Extended sumLog = 0;
  for (std::size_t r = 0; r < cellOf.size(); ++r) {
    if (cellOf[r] == kNoCell) continue;
    const Extended y = response.Value(r);
    if (!(y > 0)) {
      reason_ = "a variável tem valores menores ou iguais a zero";
      return;
    }
    logs.push_back(std::log(y));
    impl_->cellOf.push_back(cellOf[r]);
    sumLog += logs.back();
  }
  impl_->n = static_cast<Extended>(logs.size());
  if (logs.size() < 2) {
    reason_ = "menos de dois valores";
    return;
  }
  const Extended meanLog = sumLog / impl_->n;
  impl_->geometricMean = std::exp(meanLog);
  impl_->deviation.reserve(logs.size());
  for (const Extended l : logs) impl_->deviation.push_back(static_cast<double>(l - meanLog));
  for (std::size_t c = 0; c < cells.CellCount(); ++c) {
    impl_->counts.push_back(static_cast<Extended>(cells.Count(c)));
  }
  impl_->projector = std::make_unique<CellProjector>(cells, layout.terms);
  impl_->z.resize(logs.size());
  impl_->means.resize(cells.CellCount());
}

BoxCoxLikelihood::~BoxCoxLikelihood() = default;

Extended BoxCoxLikelihood::operator()(Extended lambda) const {
  const Impl& m = *impl_;
  // z = (y^λ − 1)/(λ ġ^(λ−1)) = ġ (e^{λ d} − 1)/λ + (ġ − ġ^{1−λ})/λ, d = ln y − ln ġ; the
  // constant term leaves the residuals alone, and ġ multiplies them, so the residuals
  // of expm1(λ d)/λ (d itself at λ = 0), scaled by ġ², give SSE(λ) accurately however
  // near 0 λ is.
  const double l = static_cast<double>(lambda);
  std::fill(m.means.begin(), m.means.end(), Extended{0});
  for (std::size_t i = 0; i < m.z.size(); ++i) {
    const double d = m.deviation[i];
    m.z[i] = l == 0 ? d : std::expm1(l * d) / l;
    m.means[m.cellOf[i]] += m.z[i];
  }
  for (std::size_t c = 0; c < m.means.size(); ++c) m.means[c] /= m.counts[c];
  const std::vector<Extended> fitted = m.projector->Project(m.means);
  Extended sse = 0;
  for (std::size_t i = 0; i < m.z.size(); ++i) {
    const Extended e = m.z[i] - fitted[m.cellOf[i]];
    sse += e * e;
  }
  sse *= m.geometricMean * m.geometricMean;
  if (!(sse > 0)) return -std::numeric_limits<Extended>::infinity();
  return -m.n / 2 * std::log(sse / m.n);
}

Extended BoxCoxSuggestion(Extended lambda, Extended lower, Extended upper) {
  // The data as they are whenever the interval allows it; else the usual power
  // nearest λ, inside the interval if one is.
  if (lower <= 1 && 1 <= upper) return 1;
  Extended best = 1;
  bool inside = false;
  Extended distance = std::numeric_limits<Extended>::infinity();
  for (const Extended p : kPowers) {
    const bool in = p >= lower && p <= upper;
    const Extended d = std::fabs(p - lambda);
    if ((in && !inside) || (in == inside && d < distance)) {
      best = p;
      inside = inside || in;
      distance = d;
    }
  }
  return best;
}

BoxCoxProfile ProfileBoxCox(const AnovaRequest& request, const WorkingData& data,
                            const Response& response) {
  BoxCoxProfile out;
  const BoxCoxLikelihood likelihood(request, data, response);
  if (!likelihood.Reason().empty()) {
    out.reason = likelihood.Reason();
    return out;
  }
  // The profile is smooth and, over the powers that matter, has one maximum: a
  // coarse scan finds its neighbourhood and Brent's method the maximum itself.
  Extended bestLambda = 0;
  Extended bestValue = -std::numeric_limits<Extended>::infinity();
  constexpr int kSteps = 20;
  for (int i = 0; i <= kSteps; ++i) {
    const Extended l = -kBoxCoxReach + 2 * kBoxCoxReach * i / kSteps;
    const Extended v = likelihood(l);
    if (v > bestValue) {
      bestValue = v;
      bestLambda = l;
    }
  }
  if (!std::isfinite(bestValue)) {
    out.reason = "o modelo ajusta os dados sem resíduo";
    return out;
  }
  const Extended step = 2 * kBoxCoxReach / kSteps;
  const Extended lo = std::max(-kBoxCoxReach, bestLambda - step);
  const Extended hi = std::min(kBoxCoxReach, bestLambda + step);
  std::uintmax_t iterations = 200;
  const auto [lambda, negated] = boost::math::tools::brent_find_minima(
      [&](Extended l) { return -likelihood(l); }, lo, hi, 32, iterations);
  out.lambda = lambda;
  out.logLikelihood = -negated;
  // The interval: where the profile stays within χ²(0.95; 1)/2 of its maximum.
  const Extended cut = out.logLikelihood - ChiSquareQuantile(1, 0.95L) / 2;
  const auto f = [&](Extended l) { return likelihood(l) - cut; };
  const auto tolerance = boost::math::tools::eps_tolerance<Extended>(40);
  auto solve = [&](Extended inside, Extended outside, bool& reached) -> Extended {
    if (f(outside) > 0) {
      reached = false;
      return outside;
    }
    reached = true;
    std::uintmax_t it = 200;
    const Extended a0 = std::min(inside, outside), b0 = std::max(inside, outside);
    const auto [a, b] = boost::math::tools::toms748_solve(f, a0, b0, f(a0), f(b0), tolerance, it);
    return (a + b) / 2;
  };
  out.lower = solve(out.lambda, -kBoxCoxReach, out.lowerReached);
  out.upper = solve(out.lambda, kBoxCoxReach, out.upperReached);
  out.suggestion = BoxCoxSuggestion(out.lambda, out.lower, out.upper);
  out.computed = true;
  return out;
}

std::string BoxCoxReport(const BoxCoxProfile& p, char sep) {
  const auto g = [sep](Extended v) { return GeneralNumberText(v, sep); };
  std::string out = kDashes;
  out += "Transformação de Box-Cox (perfil de verossimilhança do modelo)\r\n";
  out += kDashes;
  if (!p.computed) {
    out += "Não calculável: " + p.reason + ".\r\n" + kDashes + "\r\n\r\n";
    return out;
  }
  out += "Lambda de máxima verossimilhança: " + g(p.lambda) + "\r\n";
  out += "Intervalo de 95 %: [" + (p.lowerReached ? g(p.lower) : "abaixo de " + g(-kBoxCoxReach)) +
         "; " + (p.upperReached ? g(p.upper) : "acima de " + g(kBoxCoxReach)) + "]\r\n";
  std::string name;
  if (p.suggestion == 1) {
    name = "sem transformação";
  } else if (p.suggestion == 0) {
    name = "Ln(Y)";
  } else if (p.suggestion == 0.5L) {
    name = "raiz quadrada de Y";
  } else if (p.suggestion == -0.5L) {
    name = "1/raiz quadrada de Y";
  } else if (p.suggestion == -1) {
    name = "1/Y";
  } else if (p.suggestion == 2) {
    name = "Y^2";
  } else {
    name = "1/Y^2";
  }
  out += "Sugestão (potência usual): " + g(p.suggestion) + " (" + name + ")\r\n";
  out += kDashes + "\r\n\r\n";
  return out;
}

}  // namespace ondrel::anova
