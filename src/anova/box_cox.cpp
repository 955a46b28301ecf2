#include "anova/box_cox.h"

#include <algorithm>
#include <array>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include "anova/model_fit.h"
#include "core/number_format.h"
#include "numerics/chi_square.h"

namespace ondrel::anova {
namespace {

const std::string kDashes = std::string(80, '-') + "\r\n";
constexpr std::array<Extended, 7> kPowers = {-2, -1, -0.5L, 0, 0.5L, 1, 2};

}  // namespace

// A profile evaluates the likelihood some forty times, each a pass over every
// record: at a million records the passes run on pieces of the records in threads.
// The pieces depend on the data only, and their sums are added in order, so the
// profile is the same on any number of cores.
constexpr std::size_t kPieces = 4;
constexpr std::size_t kRecordsPerPiece = 1 << 16;

struct BoxCoxLikelihood::Impl {
  std::vector<double> deviation;      // per entering record, ln y − mean ln y
  std::vector<std::uint32_t> cellOf;  // per entering record
  std::vector<Extended> counts;       // per cell
  std::unique_ptr<CellProjector> projector;
  Extended geometricMean = 0;
  Extended n = 0;
  std::vector<std::size_t> pieceStart;  // kPieces + 1 bounds, or 2 for one piece
  // Scratch of one evaluation, kept so that the many evaluations of a profile at a
  // million records do not allocate.
  mutable std::vector<double> z;
  mutable std::vector<std::vector<Extended>> pieceSums;  // per piece, per cell
  mutable std::vector<Extended> pieceSse;
  mutable std::vector<Extended> means;

  std::size_t Pieces() const { return pieceStart.size() - 1; }

  // body(piece) for every piece, the pieces after the first in threads of their own.
  template <class Body>
  void ForEachPiece(const Body& body) const {
    std::vector<std::jthread> threads;
    for (std::size_t p = 1; p < Pieces(); ++p) threads.emplace_back([&body, p] { body(p); });
    body(0);
  }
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
  // Pieces only where the records are many and the per-piece sums of the cells few.
  const std::size_t records = logs.size();
  const std::size_t pieces =
      records >= kPieces * kRecordsPerPiece && cells.CellCount() * kPieces <= records ? kPieces : 1;
  for (std::size_t p = 0; p <= pieces; ++p) impl_->pieceStart.push_back(records * p / pieces);
  impl_->pieceSums.assign(pieces, std::vector<Extended>(cells.CellCount()));
  impl_->pieceSse.assign(pieces, 0);
}

BoxCoxLikelihood::~BoxCoxLikelihood() = default;

Extended BoxCoxLikelihood::operator()(Extended lambda) const {
  const Impl& m = *impl_;
  // z = (y^λ − 1)/(λ ġ^(λ−1)) = ġ (e^{λ d} − 1)/λ + (ġ − ġ^{1−λ})/λ, d = ln y − ln ġ; the
  // constant term leaves the residuals alone, and ġ multiplies them, so the residuals
  // of expm1(λ d)/λ (d itself at λ = 0), scaled by ġ², give SSE(λ) accurately however
  // near 0 λ is.
  const double l = static_cast<double>(lambda);
  m.ForEachPiece([&m, l](std::size_t p) {
    std::vector<Extended>& sums = m.pieceSums[p];
    std::fill(sums.begin(), sums.end(), Extended{0});
    for (std::size_t i = m.pieceStart[p]; i < m.pieceStart[p + 1]; ++i) {
      const double d = m.deviation[i];
      m.z[i] = l == 0 ? d : std::expm1(l * d) / l;
      sums[m.cellOf[i]] += m.z[i];
    }
  });
  for (std::size_t c = 0; c < m.means.size(); ++c) {
    Extended sum = 0;
    for (const std::vector<Extended>& sums : m.pieceSums) sum += sums[c];
    m.means[c] = sum / m.counts[c];
  }
  const std::vector<Extended> fitted = m.projector->Project(m.means);
  m.ForEachPiece([&m, &fitted](std::size_t p) {
    Extended sse = 0;
    for (std::size_t i = m.pieceStart[p]; i < m.pieceStart[p + 1]; ++i) {
      const Extended e = m.z[i] - fitted[m.cellOf[i]];
      sse += e * e;
    }
    m.pieceSse[p] = sse;
  });
  Extended sse = 0;
  for (const Extended part : m.pieceSse) sse += part;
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
  // coarse scan finds its neighbourhood and Brent's method the maximum itself. λ and
  // its limits are found to about 1e-7, beyond the four places the report prints.
  Extended bestLambda = 0;
  Extended bestValue = -std::numeric_limits<Extended>::infinity();
  constexpr int kSteps = 10;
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
  constexpr int kBits = 24;
  std::uintmax_t iterations = 200;
  const auto [lambda, negated] = boost::math::tools::brent_find_minima(
      [&](Extended l) { return -likelihood(l); }, lo, hi, kBits, iterations);
  out.lambda = lambda;
  out.logLikelihood = -negated;
  // The interval: where the profile stays within χ²(0.95; 1)/2 of its maximum.
  const Extended cut = out.logLikelihood - ChiSquareQuantile(1, 0.95L) / 2;
  const auto f = [&](Extended l) { return likelihood(l) - cut; };
  const auto tolerance = boost::math::tools::eps_tolerance<Extended>(32);
  auto solve = [&](Extended inside, Extended outside, bool& reached) -> Extended {
    const Extended atOutside = f(outside);
    if (atOutside > 0) {
      reached = false;
      return outside;
    }
    reached = true;
    std::uintmax_t it = 200;
    const Extended atInside = out.logLikelihood - cut;
    const bool insideFirst = inside < outside;
    const auto [a, b] = boost::math::tools::toms748_solve(
        f, insideFirst ? inside : outside, insideFirst ? outside : inside,
        insideFirst ? atInside : atOutside, insideFirst ? atOutside : atInside, tolerance, it);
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
  // λ and its limits to the places the search determines (see ProfileBoxCox).
  const auto places = [sep](Extended v) { return PlacesText(v, 4, sep); };
  std::string out = kDashes;
  out += "Transformação de Box-Cox (perfil de verossimilhança do modelo)\r\n";
  out += kDashes;
  if (!p.computed) {
    out += "Não calculável: " + p.reason + ".\r\n" + kDashes + "\r\n\r\n";
    return out;
  }
  out += "Lambda de máxima verossimilhança: " + places(p.lambda) + "\r\n";
  out += "Intervalo de 95 %: [" +
         (p.lowerReached ? places(p.lower) : "abaixo de " + g(-kBoxCoxReach)) + "; " +
         (p.upperReached ? places(p.upper) : "acima de " + g(kBoxCoxReach)) + "]\r\n";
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
