#include "descriptive/frequency.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/report.h"
#include "descriptive/report_text.h"
#include "normality/lilliefors.h"
#include "normality/shapiro_wilk.h"
#include "numerics/normal.h"

namespace ondrel::descriptive {
namespace {

// Printed, with the reason, where a normality test has no result.
constexpr const char* kNotComputable = "não calculável: ";
constexpr const char* kNoSpread = "todos os valores são iguais";

// Round to nearest, ties to even, of a value already known to be moderate.
long RoundEven(Extended v) {
  return static_cast<long>(std::nearbyint(std::clamp<Extended>(v, -1e9L, 1e9L)));
}

}  // namespace

FrequencyTable BuildFrequencyTable(const std::vector<Extended>& x, const BasicStatistics& s,
                                   ClassMethod method, Extended manualK) {
  FrequencyTable t;
  t.method = method;
  const long n = static_cast<long>(x.size());
  if (n == 0) return t;
  const Extended range = x.back() - x.front();
  long k = 1;
  switch (method) {
    case ClassMethod::kEmpirical:
      k = n > 100 ? RoundEven(5 * std::log10(static_cast<Extended>(n)))
                  : RoundEven(std::sqrt(static_cast<Extended>(n)));
      break;
    case ClassMethod::kScott:
      if (range > 0 && s.sd > 0) {
        k = RoundEven(std::cbrt(static_cast<Extended>(n)) * range / (3.49L * s.sd)) + 1;
      }
      break;
    case ClassMethod::kManual:
      k = RoundEven(std::min(manualK, kMaxManualClasses));
      break;
  }
  if (k < 1) k = 1;
  if (range <= 0) k = 1;
  Extended c = 0;
  if (k >= 2) {
    c = range / (k - 1);
  } else if (range > 0) {
    c = 2.1L * range;
  } else {
    // All values equal: a width of a tenth of the value centres one class on it; for a
    // value of 0 or below that rule gives no width, so its magnitude (or 0.1) is used.
    c = 0.1L * std::fabs(x.front());
    if (c == 0) c = 0.1L;
  }
  t.width = c;
  t.classes.resize(static_cast<std::size_t>(k));
  for (long i = 0; i < k; ++i) {
    FrequencyClass& fc = t.classes[static_cast<std::size_t>(i)];
    fc.lower = (i == 0) ? x.front() - c / 2 : t.classes[static_cast<std::size_t>(i - 1)].upper;
    fc.upper = fc.lower + c;
    fc.mid = (fc.lower + fc.upper) / 2;
  }
  std::size_t j = 0;
  for (const Extended v : x) {
    while (j + 1 < t.classes.size() && !(v < t.classes[j].upper)) ++j;
    t.classes[j].count += 1;
  }
  std::size_t modal = 0;
  for (std::size_t i = 1; i < t.classes.size(); ++i) {
    if (t.classes[i].count > t.classes[modal].count) modal = i;
  }
  for (FrequencyClass& fc : t.classes) {
    fc.relative = fc.count / n;
    fc.percent = 100 * fc.relative;
  }
  const FrequencyClass& mc = t.classes[modal];
  t.mode = mc.mid;
  if (modal > 0 && modal + 1 < t.classes.size()) {
    const Extended d1 = mc.count - t.classes[modal - 1].count;
    const Extended d2 = mc.count - t.classes[modal + 1].count;
    if (d1 + d2 > 0) t.mode = mc.lower + d1 / (d1 + d2) * c;
  }
  return t;
}

std::string FrequencyReport(const FrequencyTable& t, int d) {
  Report r;
  const std::string dash = Dashes(80);
  const std::string dash88 = Dashes(88);
  r.Append(dash + "\r\n\r\n" + "      Distribuição de freqüências       " + "\r\n\r\n" + dash +
           "\r\n\r\n");
  r.Append(std::string("Número de classes:            ") + " " +
           FormatInteger(static_cast<long long>(t.classes.size()), 30) + "\r\n");
  switch (t.method) {
    case ClassMethod::kEmpirical:
      r.Append("Método empírico                    ");
      break;
    case ClassMethod::kScott:
      r.Append("Método de Scott (1974) - biometrics");
      break;
    case ClassMethod::kManual:
      r.Append("Determinação empírica ");
      break;
  }
  r.Append("\r\n");
  r.Append(std::string("Moda =                        ") + " " + FixedOrUndefined(t.mode, 30, d) +
           "\r\n");
  r.Append("Obs. Em distribuições multimodais apenas uma moda é calculada!\r\n");
  r.Append(std::string("amplitude de classe  (c)  =   ") + " " + FixedOrUndefined(t.width, 30, d) +
           "\r\n");
  r.Append(dash88 + "\r\n");
  r.Append(
      "        Classes (i)                          Ponto médio X(i)       FO(i)         Fr(i)"
      "\r\n");
  r.Append(dash88 + "\r\n");
  for (const FrequencyClass& fc : t.classes) {
    r.Append("[" + FormatFixed(fc.lower, 18, d) + "; " + FormatFixed(fc.upper, 18, d) + ")" +
             FormatFixed(fc.mid, 20, d) + FormatFixed(fc.count, 13, 0) +
             FormatFixed(fc.relative, 15, d) + "\r\n");
  }
  r.Append(dash88 + "\r\n\r\n");
  return r.Text();
}

Extended KolmogorovD(const std::vector<Extended>& x, Extended mean, Extended sd) {
  const std::size_t n = x.size();
  if (n == 0) return 0;
  const Extended nn = static_cast<Extended>(n);
  const auto F = [&](std::size_t i) { return NormalCdf((x[i] - mean) / sd); };
  // F grows with i (the sample is ascending), so inside a block [a, b] of indices
  // i/n - F(i) <= (b+1)/n - F(a) and F(i) - i/n <= F(b) - a/n (0-based i). Only the
  // blocks whose bound can beat the best deviation so far are evaluated point by
  // point: the same largest deviation, from a fraction of the distribution values.
  constexpr std::size_t kBlock = 64;
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  std::vector<Extended> edge(blocks + 1);
  for (std::size_t b = 0; b < blocks; ++b) edge[b] = F(b * kBlock);
  edge[blocks] = F(n - 1);
  Extended best = 0;
  const auto deviation = [&](std::size_t i, Extended f) {
    const Extended k = static_cast<Extended>(i);
    return std::max(std::fabs((k + 1) / nn - f), std::fabs(k / nn - f));
  };
  for (std::size_t b = 0; b < blocks; ++b) best = std::max(best, deviation(b * kBlock, edge[b]));
  best = std::max(best, deviation(n - 1, edge[blocks]));
  // A margin far above the rounding of the distribution function keeps the bound safe.
  constexpr Extended kMargin = 1e-15L;
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t a = b * kBlock;
    const std::size_t e = std::min(n, a + kBlock) - 1;
    const Extended fa = edge[b];
    const Extended fe = (e == n - 1) ? edge[blocks] : F(e);
    const Extended bound =
        std::max({static_cast<Extended>(e + 1) / nn - fa, fe - static_cast<Extended>(a) / nn,
                  fa - static_cast<Extended>(a + 1) / nn, static_cast<Extended>(e) / nn - fe});
    if (bound + kMargin < best) continue;
    for (std::size_t i = a; i <= e; ++i) best = std::max(best, deviation(i, F(i)));
  }
  return best;
}

NormalityTests RunNormalityTests(const std::vector<Extended>& x, const BasicStatistics& s) {
  NormalityTests t;
  const long n = static_cast<long>(x.size());
  if (n > 3 && n <= 5000) {
    const normality::ShapiroWilkResult sw = normality::ShapiroWilkTest(x);
    t.hasShapiro = true;
    t.w = sw.w;
    t.pw = sw.pw;
    t.shapiroNotComputable = normality::ShapiroWilkFaultReason(sw.fault);
  }
  if (n > 1) {
    t.hasKs = true;
    // A sample without spread fits no normal; any sample with spread is measured
    // against its own standard deviation, however small the scale of its values.
    if (x.front() == x.back() || !(s.variance > 0)) {
      t.ksNotComputable = kNoSpread;
      return t;
    }
    t.d = KolmogorovD(x, s.mean, std::sqrt(s.variance));
    t.pd = normality::LillieforsProbability(t.d, n);
  }
  return t;
}

std::string NormalityReport(const NormalityTests& t, int d) {
  Report r;
  const std::string dash = Dashes(80);
  r.Append(dash + "\r\n\r\n" + "      Teste de normalidade " + "\r\n\r\n" + dash + "\r\n\r\n");
  if (t.hasShapiro) {
    r.Append(std::string("Shapiro-Wilk:       ") + " ");
    if (t.shapiroNotComputable != nullptr) {
      r.Append(std::string(kNotComputable) + t.shapiroNotComputable);
    } else {
      r.Append("W = " + FixedOrUndefined(t.w, 21, d) + " " +
               "pr<W = " + FixedOrUndefined(t.pw, 21, d));
    }
  }
  r.Append("\r\n");
  if (t.hasKs) {
    r.Append(std::string("Kolmogorov-Smirnov: ") + " ");
    if (t.ksNotComputable != nullptr) {
      r.Append(std::string(kNotComputable) + t.ksNotComputable);
    } else {
      r.Append("D = " + FixedOrUndefined(t.d, 21, d) + " " + "pr>D = " +
               (t.pd ? FixedOrUndefined(*t.pd, 21, d)
                     : std::string(kNotComputable) + "menos de " +
                           std::to_string(normality::kLillieforsMinN) + " valores"));
    }
  }
  r.Append("\r\n");
  r.Append("Obs. Kolmogorov-Smirnov contra a normal de média e variância estimadas da\r\n");
  r.Append("amostra: pr>D é a probabilidade de Lilliefors (aproximação de Dallal e\r\n");
  r.Append("Wilkinson, 1986), que leva em conta essa estimação.\r\n");
  r.Append(dash + "\r\n\r\n");
  return r.Text();
}

}  // namespace ondrel::descriptive
