// The binomial and Poisson calculators and their whole-distribution tables.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "calculators/calc_number_text.h"
#include "calculators/calculator_text.h"
#include "calculators/calculators.h"
#include "core/number_format.h"
#include "core/typed_input.h"
#include "numerics/probability.h"

namespace ondrel::calculators {

using detail::DashLine;
using detail::Line;

namespace {

// The Extended value nearest below 1 (what the comparison constant
// 0.9999999999999999999 rounds to): the tables stop printing once the cumulative
// probability reaches it.
const Extended kAlmostOne = 1.0L - std::ldexp(1.0L, -63);
constexpr Extended kSmallestRow = 1e-18L;
// Rows whose cumulative probability lies below this cannot reach kSmallestRow.
constexpr Extended kSkippable = 5e-19L;

const char* const kOmittedNote =
    "Obs Se alguns valores de Y forem omitidos é porque P(Y=y)<=1e-19 ou P(Y<=y)>=1-1e-19)";

Extended Binomial(Extended P, int n, long long k) {
  return BinomialCdf(P, static_cast<Extended>(n), static_cast<Extended>(k));
}

// The last y in [0, hi] whose cumulative probability is below kSkippable, or -1
// when F(0) already reaches it. The leading rows of a table with many trials
// print nothing, and the cumulative function is monotone, so the table can start
// just after this y with the same rows and in a handful of evaluations.
template <class Cdf>
long long LastSkippable(const Cdf& cdf, long long hi) {
  if (cdf(0) >= kSkippable) return -1;
  if (cdf(hi) < kSkippable) return hi;
  long long lo = 0;  // cdf(lo) < kSkippable <= cdf(hi)
  while (hi - lo > 1) {
    const long long mid = lo + (hi - lo) / 2;
    if (cdf(mid) < kSkippable) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// The rows of a distribution table from y = first on: P(Y = y) and P(Y <= y). A
// small table takes each row as the difference of two exact cumulative values, as
// it always did. A large one cannot: the exact functions cost up to milliseconds
// each at large parameters and the table has tens of thousands of rows, so it steps
// P(Y = y) by the distribution's ratio P(y + 1) / P(y) and adds it up, starting
// again from exact values every kAnchorEvery rows. A thousand steps round to about
// 1e-17 relative, finer than the difference of two cumulative values near 1 (about
// 1e-19 absolute) that the exact rows print.
constexpr long long kAnchorEvery = 1024;

template <class Cdf, class Pmf, class Ratio>
class TableWalk {
 public:
  TableWalk(const Cdf& cdf, const Pmf& pmf, const Ratio& ratio, long long first, bool exact)
      : cdf_(cdf), pmf_(pmf), ratio_(ratio), first_(first), exact_(exact) {}

  // Moves to row y (called with first, first + 1, ...).
  void Step(long long y) {
    const long long i = y - first_;
    if (exact_) {
      const Extended F = cdf_(y);
      d_ = F - (i == 0 ? (y > 0 ? cdf_(y - 1) : 0) : F_);
      F_ = F;
    } else if (i % kAnchorEvery == 0) {
      F_ = cdf_(y);
      d_ = pmf_(y);
    } else {
      d_ *= ratio_(y - 1);
      F_ = std::min<Extended>(F_ + d_, 1);
    }
  }
  Extended Probability() const { return d_; }
  Extended Cumulative() const { return F_; }

 private:
  const Cdf& cdf_;
  const Pmf& pmf_;
  const Ratio& ratio_;
  long long first_;
  bool exact_;
  Extended d_ = 0;
  Extended F_ = 0;
};

// Up to this parameter (trials, or the Poisson mean) a table is walked exactly.
constexpr Extended kExactWalkUpTo = 100000;

std::string EventText(Event e) {
  switch (e) {
    case Event::Equal:
      return "=";
    case Event::Greater:
      return ">";
    case Event::AtMost:
      return "<=";
  }
  return "=";
}

}  // namespace

std::string TitleLine(Distribution d) {
  switch (d) {
    case Distribution::Binomial:
      return "Cálculo de probabilidade para a Binomial";
    case Distribution::Poisson:
      return "Cálculo de probabilidade para a Poisson";
    case Distribution::Normal:
      return "Cálculo de probabilidade para a Normal";
    case Distribution::StudentT:
      return "Cálculo de probabilidade para a distribuição de t";
    case Distribution::ChiSquare:
      return "Cálculo de probabilidade para qui-quadrado";
    case Distribution::F:
      return "Cálculo de probabilidade para a distribuição F";
  }
  return {};
}

std::optional<Answer> BinomialProbability(const BinomialFields& f, char sep, Prompter& prompter) {
  const auto n = ParseTypedInteger(f.n);
  const auto y = ParseTypedInteger(f.y);
  const auto P = ParseTypedNumber(f.P);
  if (!n || !y || !P) {
    prompter.Information("Valores incorretos de n e/ou y!");
    return std::nullopt;
  }
  bool failed = false;
  if (*n < *y) {
    prompter.Information("n deve ser maior que y!");
    failed = true;
  }
  if (*n <= 0 || *y < 0) {
    prompter.Information("Respeite as condições: n >= 0 e y > 0 ");
    failed = true;
  }
  if (*P <= 0 || *P >= 1) {
    prompter.Information("Condições: P > 0 e P < 1 ");
    failed = true;
  }
  if (failed) return std::nullopt;

  Extended result = 0;
  switch (f.event) {
    case Event::Equal:
      result = *y == 0 ? Binomial(*P, *n, 0) : Binomial(*P, *n, *y) - Binomial(*P, *n, *y - 1LL);
      break;
    case Event::Greater:
      result = 1 - Binomial(*P, *n, *y);
      break;
    case Event::AtMost:
      result = Binomial(*P, *n, *y);
      break;
  }
  if (result < 0) result = 0;

  Answer a;
  a.value = result;
  a.resultText = CalcGeneral(result, sep);
  Line(a.block, DashLine());
  Line(a.block, "Tamanho da amostra (n) : " + std::to_string(*n));
  Line(a.block, "Probabilidade de sucesso (P): " + CalcFixed(*P, 14, sep));
  Line(a.block, "P ( Y " + EventText(f.event) + " " + std::to_string(*y) + " ) = " + a.resultText);
  Line(a.block, DashLine());
  return a;
}

std::optional<std::string> BinomialTable(const BinomialFields& f, char sep, Prompter& prompter,
                                         const TableProgress& progress, const TableRowSink& rows) {
  const auto n = ParseTypedInteger(f.n);
  const auto P = ParseTypedNumber(f.P);
  if (!n || !P) {
    prompter.Information("Valores incorretos de n e/ou p!");
    return std::nullopt;
  }
  bool failed = false;
  if (*n <= 0) {
    prompter.Information("Respeite as condições: n >= 0 e y > 0 ");
    failed = true;
  }
  if (*P <= 0 || *P >= 1) {
    prompter.Information("Condições: P > 0 e P < 1 ");
    failed = true;
  }
  if (failed) return std::nullopt;
  if (*n > kBinomialTableMaxTrials) {
    prompter.Information(kBinomialTableMaxTrialsMessage);
    return std::nullopt;
  }
  if (*n > 1000 && !prompter.YesNo("Tamanho de amostra muito grande. Continua assim mesmo?")) {
    return std::nullopt;
  }

  std::string block;
  Line(block, DashLine());
  Line(block, "Tamanho da amostra (n) :  " + FormatInteger(*n, 22));
  Line(block, "Probabilidade de sucesso (p):  " + CalcFixed(*P, 8, sep));
  Line(block, DashLine());
  Line(block, "      y             P(Y = y)          P(Y <= y)");
  Line(block, DashLine());

  const auto cdf = [&](long long k) { return Binomial(*P, *n, k); };
  const auto pmf = [&](long long k) {
    return ondrel::BinomialProbability(*P, static_cast<Extended>(*n), static_cast<Extended>(k));
  };
  const Extended odds = *P / (1 - *P);
  const auto ratio = [&](long long k) {
    return static_cast<Extended>(*n - k) / static_cast<Extended>(k + 1) * odds;
  };
  const long long skip = LastSkippable(cdf, *n);
  TableWalk walk(cdf, pmf, ratio, skip + 1, *n <= kExactWalkUpTo);
  // Past the mode the probabilities only fall: once one is below the smallest row
  // printed, no later row prints.
  const Extended mode = std::floor((*n + 1) * *P);
  // Once printing stops nothing more can appear, so the walk ends there.
  for (long long y = skip + 1; y <= *n; ++y) {
    walk.Step(y);
    const Extended F = walk.Cumulative();
    if (progress && (y & 255) == 0 && !progress(F)) return std::nullopt;
    const Extended d = walk.Probability();
    if (d < kSmallestRow && y > mode) break;
    if (d >= kSmallestRow) {
      Line(block, FormatInteger(y, 7) + " " + CalcFixed(d, 19, sep) + " " + CalcFixed(F, 19, sep));
      if (rows) rows(y, d, F);
      if (F >= kAlmostOne) break;
    }
  }
  Line(block, DashLine());
  Line(block, kOmittedNote);
  return block;
}

std::optional<Answer> PoissonProbability(const PoissonFields& f, char sep, Prompter& prompter) {
  const auto y = ParseTypedInteger(f.y);
  const auto k = ParseTypedNumber(f.k);
  if (!y || !k) {
    prompter.Information("Valores incorretos de k e/ou y!");
    return std::nullopt;
  }
  bool failed = false;
  if (*y < 0) {
    prompter.Information("Respeite a condição: y > 0 ");
    failed = true;
  }
  if (*k <= 0) {
    prompter.Information("Condição: K > 0");
    failed = true;
  }
  if (failed) return std::nullopt;

  Extended result = 0;
  switch (f.event) {
    case Event::Equal:
      result = *y <= 0 ? PoissonCdf(*y, *k) : PoissonCdf(*y, *k) - PoissonCdf(*y - 1, *k);
      break;
    case Event::Greater:
      result = 1 - PoissonCdf(*y, *k);
      break;
    case Event::AtMost:
      result = PoissonCdf(*y, *k);
      break;
  }

  Answer a;
  a.value = result;
  a.resultText = CalcGeneral(result, sep);
  Line(a.block, DashLine());
  Line(a.block, "Número de sucessos: " + FormatInteger(*y, 7));
  Line(a.block, "Parâmetro da Poisson (K): " + CalcFixed(*k, 14, sep));
  Line(a.block, "P (Y " + EventText(f.event) + " " + FormatInteger(*y, 7) +
                    ") = " + CalcFixed(result, 14, sep));
  Line(a.block, DashLine());
  return a;
}

std::optional<std::string> PoissonTable(const PoissonFields& f, char sep, Prompter& prompter,
                                        const TableProgress& progress, const TableRowSink& rows) {
  const auto k = ParseTypedNumber(f.k);
  if (!k) {
    prompter.Information("Valor incorreto de k!");
    return std::nullopt;
  }
  if (*k <= 0) {
    prompter.Information("Condição: K > 0");
    return std::nullopt;
  }
  if (*k > kPoissonTableMaxMean) {
    prompter.Information(kPoissonTableMaxMeanMessage);
    return std::nullopt;
  }

  std::string block;
  Line(block, DashLine());
  Line(block, "Média (k) da Poisson:  " + CalcFixed(*k, 18, sep));
  Line(block, DashLine());
  Line(block, "      y            P(Y = y)          P(Y <= y)");
  Line(block, DashLine());

  const auto cdf = [&](long long y) { return PoissonCdf(static_cast<int>(y), *k); };
  const auto pmf = [&](long long y) { return ondrel::PoissonProbability(y, *k); };
  const auto ratio = [&](long long y) { return *k / static_cast<Extended>(y + 1); };
  const long long hi = std::clamp<long long>(static_cast<long long>(std::ceil(*k)), 0, INT_MAX);
  const long long skip = LastSkippable(cdf, hi);
  TableWalk walk(cdf, pmf, ratio, skip + 1, *k <= kExactWalkUpTo);
  // The table has no natural last row: it stops at the first row whose upper tail
  // is below kPoissonTailBound (which comes before the cumulative probability
  // reaches 1 - 2^-63), or after kPoissonRowCap values of y, and says which.
  bool capped = true;
  const long long last = std::min<long long>(skip + kPoissonRowCap, INT_MAX);
  for (long long y = skip + 1; y <= last; ++y) {
    walk.Step(y);
    const Extended F = walk.Cumulative();
    if (progress && (y & 255) == 0 && !progress(F)) return std::nullopt;
    const Extended d = walk.Probability();
    if (d >= kSmallestRow) {
      Line(block, FormatInteger(y, 7) + " " + CalcFixed(d, 18, sep) + " " + CalcFixed(F, 18, sep));
      if (rows) rows(y, d, F);
    }
    if (F >= kAlmostOne || 1 - F < kPoissonTailBound) {
      capped = false;
      break;
    }
  }
  Line(block, DashLine());
  Line(block, kOmittedNote);
  if (capped) {
    Line(block, "Obs A tabela foi interrompida após " + std::to_string(kPoissonRowCap) +
                    " valores de y (limite de linhas)");
  } else {
    Line(block, "Obs A tabela termina no primeiro y em que P(Y > y) < 1e-15");
  }
  return block;
}

}  // namespace ondrel::calculators
