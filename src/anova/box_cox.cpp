#include "anova/box_cox.h"

#include <algorithm>
#include <array>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <utility>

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

// A sum of doubles with Neumaier's compensation: as exact as a long double sum of a
// million terms, at the speed of doubles (the 80-bit loads and stores of long doubles
// cost as much as the expm1 of a pass).
struct CompensatedSum {
  double sum = 0;
  double carry = 0;
  void Add(double x) {
    const double t = sum + x;
    carry += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
    sum = t;
  }
  Extended Value() const { return static_cast<Extended>(sum) + carry; }
};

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
  mutable std::vector<std::vector<CompensatedSum>> pieceSums;  // per piece, per cell
  mutable std::vector<CompensatedSum> pieceSse;
  mutable std::vector<CompensatedSum> pieceSlope;  // Σ e dz/dλ
  mutable std::vector<Extended> means;
  mutable std::vector<double> fitted;  // per cell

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
  impl_->pieceSums.assign(pieces, std::vector<CompensatedSum>(cells.CellCount()));
  impl_->pieceSse.assign(pieces, {});
  impl_->pieceSlope.assign(pieces, {});
  impl_->fitted.resize(cells.CellCount());
}

BoxCoxLikelihood::~BoxCoxLikelihood() = default;

Extended BoxCoxLikelihood::operator()(Extended lambda) const {
  return At(lambda).value;
}

namespace {

// dz/dλ of z = expm1(λ d)/λ: (d e^{λd} − z)/λ, or its series d²(1/2 + x/3 + x²/8 + x³/30
// + x⁴/144), x = λd, where the difference would cancel.
double Slope(double d, double z, double lambda) {
  const double x = lambda * d;
  if (std::fabs(x) < 1e-3) {
    return d * d * (0.5 + x * (1.0 / 3 + x * (1.0 / 8 + x * (1.0 / 30 + x / 144))));
  }
  return (d * (1 + lambda * z) - z) / lambda;
}

}  // namespace

BoxCoxLikelihood::Point BoxCoxLikelihood::At(Extended lambda) const {
  const Impl& m = *impl_;
  // z = (y^λ − 1)/(λ ġ^(λ−1)) = ġ (e^{λ d} − 1)/λ + (ġ − ġ^{1−λ})/λ, d = ln y − ln ġ; the
  // constant term leaves the residuals alone, and ġ multiplies them, so the residuals
  // of expm1(λ d)/λ (d itself at λ = 0), scaled by ġ², give SSE(λ) accurately however
  // near 0 λ is.
  const double l = static_cast<double>(lambda);
  m.ForEachPiece([&m, l](std::size_t p) {
    std::vector<CompensatedSum>& sums = m.pieceSums[p];
    std::fill(sums.begin(), sums.end(), CompensatedSum{});
    for (std::size_t i = m.pieceStart[p]; i < m.pieceStart[p + 1]; ++i) {
      const double d = m.deviation[i];
      m.z[i] = l == 0 ? d : std::expm1(l * d) / l;
      sums[m.cellOf[i]].Add(m.z[i]);
    }
  });
  for (std::size_t c = 0; c < m.means.size(); ++c) {
    Extended sum = 0;
    for (const std::vector<CompensatedSum>& sums : m.pieceSums) sum += sums[c].Value();
    m.means[c] = sum / m.counts[c];
  }
  const std::vector<Extended> fitted = m.projector->Project(m.means);
  // A residual in doubles is as exact as the z it comes from.
  for (std::size_t c = 0; c < fitted.size(); ++c) m.fitted[c] = static_cast<double>(fitted[c]);
  // The residuals e are orthogonal to the model's fit of any response, that of dz/dλ
  // too: dSSE/dλ = 2 Σ e dz/dλ.
  m.ForEachPiece([&m, l](std::size_t p) {
    CompensatedSum sse;
    CompensatedSum slope;
    for (std::size_t i = m.pieceStart[p]; i < m.pieceStart[p + 1]; ++i) {
      const double e = m.z[i] - m.fitted[m.cellOf[i]];
      sse.Add(e * e);
      slope.Add(e * Slope(m.deviation[i], m.z[i], l));
    }
    m.pieceSse[p] = sse;
    m.pieceSlope[p] = slope;
  });
  Extended sse = 0;
  Extended halfSlope = 0;
  for (std::size_t p = 0; p < m.Pieces(); ++p) {
    sse += m.pieceSse[p].Value();
    halfSlope += m.pieceSlope[p].Value();
  }
  const Extended scale = m.geometricMean * m.geometricMean;
  if (!(sse * scale > 0)) {
    return {-std::numeric_limits<Extended>::infinity(), 0};
  }
  return {-m.n / 2 * std::log(sse * scale / m.n), -m.n * halfSlope / sse};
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

namespace {

// guess when it lies strictly between a and b, else their middle.
Extended Start(Extended a, Extended b, Extended guess) {
  const Extended lo = std::min(a, b);
  const Extended hi = std::max(a, b);
  return guess > lo && guess < hi ? guess : (lo + hi) / 2;
}

}  // namespace

BoxCoxProfile ProfileBoxCox(const AnovaRequest& request, const WorkingData& data,
                            const Response& response) {
  BoxCoxProfile out;
  const BoxCoxLikelihood likelihood(request, data, response);
  if (!likelihood.Reason().empty()) {
    out.reason = likelihood.Reason();
    return out;
  }
  // The profile is smooth and, over the powers that matter, has one maximum: a
  // coarse scan finds its neighbourhood, and the maximum is the root of the slope
  // there. The interval's ends are roots of the profile less the cut, bracketed by
  // the scan too; each search runs on the profile's own slope, in a few passes.
  constexpr int kSteps = 10;
  std::vector<Extended> at(kSteps + 1);
  std::vector<BoxCoxLikelihood::Point> scan(kSteps + 1);
  int best = 0;
  for (int i = 0; i <= kSteps; ++i) {
    at[i] = -kBoxCoxReach + 2 * kBoxCoxReach * i / kSteps;
    scan[i] = likelihood.At(at[i]);
    if (scan[i].value > scan[best].value) best = i;
  }
  if (!std::isfinite(scan[best].value)) {
    out.reason = "o modelo ajusta os dados sem resíduo";
    return out;
  }
  // λ and the interval's ends to about 1e-7, beyond the four places the report prints.
  constexpr int kBits = 24;
  const auto tolerance = boost::math::tools::eps_tolerance<Extended>(kBits);
  // The slope changes sign on one side of the best point of the scan, or the
  // maximum is an end of the reach.
  int from = best;
  int to = best;
  if (scan[best].slope > 0 && best < kSteps) to = best + 1;
  if (scan[best].slope < 0 && best > 0) from = best - 1;
  if (from == to || !(scan[from].slope >= 0 && scan[to].slope <= 0)) {
    out.lambda = at[best];
    out.logLikelihood = scan[best].value;
  } else {
    std::uintmax_t iterations = 100;
    const auto [a, b] = boost::math::tools::toms748_solve(
        [&](Extended l) { return likelihood.At(l).slope; }, at[from], at[to], scan[from].slope,
        scan[to].slope, tolerance, iterations);
    out.lambda = (a + b) / 2;
    out.logLikelihood = likelihood.At(out.lambda).value;
  }
  // The interval: where the profile stays within χ²(0.95; 1)/2 of its maximum.
  const Extended chi = ChiSquareQuantile(1, 0.95L);
  const Extended cut = out.logLikelihood - chi / 2;
  // Newton's method starts where the parabola of the profile's curvature at the
  // maximum meets the cut (the profile narrows as the records grow: at a million it
  // is a few thousandths wide, and a start in the middle of the scan's bracket
  // would take many steps).
  constexpr Extended kStep = 1e-4L;
  Extended halfWidth = 0;
  if (out.lambda + kStep <= kBoxCoxReach) {
    const Extended curvature = -likelihood.At(out.lambda + kStep).slope / kStep;
    if (curvature > 0) halfWidth = std::sqrt(chi / curvature);
  }
  // Outward from the maximum, the first point of the scan below the cut brackets the
  // end with the last one above it (or with the maximum itself).
  auto end = [&](int step, bool& reached) -> Extended {
    Extended inside = out.lambda;
    for (int i = 0; i <= kSteps; ++i) {
      const int k = step > 0 ? i : kSteps - i;
      if ((at[k] - out.lambda) * step <= 0) continue;
      const Extended v = scan[k].value - cut;
      if (v < 0) {
        // Newton's method on the profile's own slope, kept inside the bracket.
        reached = true;
        std::uintmax_t iterations = 100;
        return boost::math::tools::newton_raphson_iterate(
            [&](Extended l) {
              const BoxCoxLikelihood::Point p = likelihood.At(l);
              return std::make_pair(p.value - cut, p.slope);
            },
            Start(inside, at[k], out.lambda + step * halfWidth), std::min(inside, at[k]),
            std::max(inside, at[k]), kBits, iterations);
      }
      inside = at[k];
    }
    reached = false;
    return step > 0 ? kBoxCoxReach : -kBoxCoxReach;
  };
  out.lower = end(-1, out.lowerReached);
  out.upper = end(+1, out.upperReached);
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
