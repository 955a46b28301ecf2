/*
 * Computes descriptive statistics and percentiles of a sample and prints them as fixed-width
 * Portuguese text. Both compute functions need the values in ascending order and take the extremes
 * straight from the ends of the vector. ComputeBasicStatistics gathers its sums in one pass, then
 * derives further fields in stages as the sample size allows, leaving the others at zero.
 * BasicStatisticsReport tests the same sizes again to decide which of those fields to print, while
 * the percentile functions hand their results over as rows.
 */
#include "descriptive/basic_statistics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/number_format.h"
#include "core/report.h"
#include "descriptive/report_text.h"
#include "numerics/gamma.h"

namespace ondrel::descriptive {

BasicStatistics ComputeBasicStatistics(const std::vector<Extended>& sorted, Extended m0) {
  BasicStatistics s;
  const long n = static_cast<long>(sorted.size());
  s.n = n;
  if (n == 0) return s;
  s.min = sorted.front();
  s.max = sorted.back();
  s.range = s.max - s.min;
  // Ascending order lets the minimum stand for the whole sample: when it is above zero, each value
  // can be inverted and multiplied into the product below.
  s.positive = s.min > 0;
  Extended m = 0, m2 = 0, m3 = 0, m4 = 0, inv = 0;
  // Sum of logarithms as the logarithm of a product kept as mantissa and binary
  // exponent: one logarithm for the sample instead of one per value.
  Extended mantissa = 1;
  long exponent = 0;
  long k = 0;
  for (const Extended x : sorted) {
    ++k;
    const Extended kk = k;
    const Extended d = x - m;
    const Extended d2 = d * d;
    // Updating formulas for the central sums of powers, new M4 and M3 from the old
    // lower ones (Terriberry's extension of Welford's method).
    // One division a value: at a million values the divisions dominate the pass.
    const Extended r = 1 / kk;
    const Extended r2 = r * r;
    // The order of these four updates matters: d was taken from the old mean, and each line reads
    // sums that the lines after it change. At the first value r is 1, so the three factors in r
    // vanish and m becomes x.
    m4 += d2 * d2 * (1 - 4 * r + 6 * r2 - 3 * r2 * r) - 4 * d * m3 * r + 6 * d2 * m2 * r2;
    m3 += d2 * d * (1 - 3 * r + 2 * r2) - 3 * d * m2 * r;
    m2 += (1 - r) * d2;
    m += d * r;
    s.sum += x;
    s.sumSquares += x * x;
    if (s.positive) {
      inv += 1 / x;
      int e = 0;
      // frexp brings the product back into [0.5, 1) at each step, so it does not grow with the
      // sample. For 2 and 8 the exponent goes to 2, then 5, with mantissa 0.5: ln 0.5 + 5 ln 2 = 4
      // ln 2, and half of that gives the geometric mean 4.
      mantissa = std::frexp(mantissa * x, &e);
      exponent += e;
    }
    const Extended diff = x - m0;
    // Values within 1e-10 of m0 are ties and enter neither count: 1, 2, 3 against m0 = 2 give
    // nPlus 1 and nEffective 2.
    if (diff > 1e-10L) ++s.nPlus;
    if (std::fabs(diff) > 1e-10L) ++s.nEffective;
  }
  s.mean = m;
  s.m2 = m2;
  s.m3 = m3;
  s.m4 = m4;
  if (s.positive) {
    s.harmonic = n / inv;
    const Extended logs = std::log(mantissa) + exponent * std::numbers::ln2_v<Extended>;
    s.geometric = std::exp(logs / n);
  }
  if (n < 2) return s;
  const Extended nn = n;
  // For a constant sample both ratios would be 0/0, so b1 and b2 keep their zero.
  if (m2 != 0) {
    s.b1 = (m3 / nn) / std::pow(m2 / nn, 1.5L);
    s.b2 = (m4 / nn) / ((m2 / nn) * (m2 / nn));
  }
  // The corrections divide by n - 2 and n - 3, hence a size limit for each. For 1, 2, 3, 4: m2 =
  // 5, m4 = 10.25, b2 = 1.64 and g2 = (8.2 - 9) * 3 / 2 = -1.2.
  if (n >= 3) s.g1 = std::sqrt(nn * (nn - 1)) * s.b1 / (nn - 2);
  if (n >= 4) s.g2 = ((nn + 1) * s.b2 - 3 * (nn - 1)) * (nn - 1) / ((nn - 2) * (nn - 3));
  s.variance = m2 / (nn - 1);
  s.moment3 = m3 / (nn - 1);
  s.moment4 = m4 / (nn - 1);
  s.sd = std::sqrt(s.variance);
  // The gamma ratio is formed from logarithms because the gamma function itself overflows for
  // large n. At n = 2 the factor is sqrt(0.5) * sqrt(pi), about 1.2533.
  const Extended lnq = 0.5L * std::log((nn - 1) / 2) + LnGamma((nn - 1) / 2) - LnGamma(nn / 2);
  s.unbiasedSd = s.sd * std::exp(lnq);
  s.stdError = s.sd / std::sqrt(nn);
  s.cv = (m == 0) ? 0 : s.sd / m * 100;
  s.correctedSS = (nn - 1) * s.variance;
  s.studentizedRange = (s.sd == 0) ? s.range : s.range / s.sd;
  return s;
}

std::string BasicStatisticsReport(const BasicStatistics& s, int d) {
  Report r;
  const std::string dash = Dashes(80);
  r.Append(dash + "\r\n\r\n" + "      Estatísticas  descritivas básicas " + "\r\n\r\n" + dash +
           "\r\n\r\n");
  const auto line = [&](const char* label, Extended v) {
    r.Append(std::string(label) + " " + FixedOrUndefined(v, 30, d) + "\r\n");
  };
  r.Append(std::string("n:                            ") + " " + FormatInteger(s.n, 30) + "\r\n");
  line("média aritmética amostral:    ", s.mean);
  if (s.positive) {
    line("média harmônica amostral:     ", s.harmonic);
    line("média geométrica amostral:    ", s.geometric);
  }
  if (s.n > 1) {
    line("variância:                    ", s.variance);
    line("desvio padrão:                ", s.sd);
    line("desvio padrão não viesado:    ", s.unbiasedSd);
    line("coeficiente de variação(em %):", s.cv);
    line("erro padrão da média:         ", s.stdError);
  }
  line("soma total:                   ", s.sum);
  line("soma de quadrados não corrig.:", s.sumSquares);
  line("soma de quadrados corrigida:  ", s.n > 1 ? s.correctedSS : 0);
  line("amplitude total (A ou R):     ", s.range);
  line("mínimo:                       ", s.min);
  line("máximo:                       ", s.max);
  if (s.n > 1) line("amplitude estudentizada (W):  ", s.studentizedRange);
  r.Append(dash + "\r\n");
  r.Append("Obs. O Desvio padrão não viesado é obtido por: Sc = Q * S, em que Q é dado\r\n");
  r.Append("     por: Q = [(n-1)/2]^0.5 * G[(n-1)/2]/G[n/2] * S; sendo G(a)  a  função\r\n");
  r.Append("     gama do argumento a!\r\n");
  r.Append(dash + "\r\n\r\n\r\n");
  // A single value has no spread, so the whole section on shape is left out.
  if (s.n <= 1) return r.Text();
  r.Append("                Estatísticas da natureza da distribuição    \r\n");
  r.Append(dash + "\r\n\r\n");
  // 29 blanks and a point fill the same 30 columns as a number, which keeps the values aligned.
  const std::string missing = std::string(29, ' ') + ".";
  const auto opt = [&](const char* label, bool ok, Extended v) {
    r.Append(std::string(label) + " " + (ok ? FixedOrUndefined(v, 30, d) : missing) + "\r\n");
  };
  // The four coefficients are ratios to the spread, so a constant sample shows the point for each
  // of them. The moments are no ratios and are printed regardless.
  const bool spread = s.variance > 0;
  opt("Coef. de Assimetria - Estimador beta:  ", spread, s.b1);
  opt("Coef. de Assimetria - Estimador gama:  ", spread && s.n > 2, s.g1);
  opt("Coef. de curtose    - Estimador beta:  ", spread, s.b2);
  opt("Coef. de curtose    - Estimador gama:  ", spread && s.n > 3, s.g2);
  opt("Momento de ordem 3 centrado na média:  ", true, s.moment3);
  opt("Momento de ordem 4 centrado na média:  ", true, s.moment4);
  r.Append(dash + "\r\n\r\n");
  r.Append("Nota: Os estimadores beta de assimetria e curtose têm como referências\r\n");
  r.Append("      os valores 0 (para o coef. de assimetria) e 3 para o de curtose!\r\n");
  r.Append("      Já os estimadores gama têm como referência o valor 0 (zero)!    \r\n");
  r.Append("      Os momentos foram dividos por (n-1) e não por n!\r\n");
  r.Append(dash + "\r\n\r\n");
  return r.Text();
}

// (1 − g)·a + g·b written so that equal neighbours give their value exactly: the
// weighted form rounded a sample of one value 6.31 to just above its maximum.
namespace {
Extended Between(Extended a, Extended b, Extended g) {
  return a == b ? a : a + g * (b - a);
}
}  // namespace

std::vector<PercentileRow> ComputePercentiles(const std::vector<Extended>& x, PercentileStep step,
                                              int method) {
  std::vector<PercentileRow> rows;
  const long n = static_cast<long>(x.size());
  // Must come before X is used: std::clamp is undefined when its upper bound, here 0, lies below
  // its lower bound 1.
  if (n == 0) return rows;
  const int count = step == PercentileStep::kFive         ? 20
                    : step == PercentileStep::kTwoAndHalf ? 40
                                                          : 100;
  // x(i), 1-based, with x(0) read as x(1); clamped so that no definition reads past x(n).
  const auto X = [&](long i) { return x[static_cast<std::size_t>(std::clamp(i, 1L, n) - 1)]; };
  for (int i = 1; i <= count; ++i) {
    const Extended p = static_cast<Extended>(i) / count;
    // The ends are the sample's extremes under every definition: computing the
    // 100 % row just below p = 1 printed a value short of the maximum.
    if (i == count) {
      rows.push_back({100, X(n)});
      continue;
    }
    // np is a fractional rank, split into the whole rank j and the remainder g. With n = 10 and p
    // = 0.25 it is 2.5: method 1 gives the midpoint of x(2) and x(3), method 3 gives x(3), and
    // method 4, with rank 2.75, goes three quarters of the way between them.
    const Extended np = (method == 4 ? n + 1 : n) * p;
    const long j = static_cast<long>(std::floor(np));
    const Extended g = np - j;
    Extended v = 0;
    switch (method) {
      case 1:
        v = Between(X(j), X(j + 1), g);
        break;
      case 2:
        // Nearest rank, with halves going to the even one: rank 2.5 takes x(2), rank 3.5 takes
        // x(4). The tolerance recognises a half despite rounding in np.
        if (std::fabs(g - 0.5L) > 1e-8L) {
          v = X(static_cast<long>(std::floor(np + 0.5L)));
        } else {
          v = (j % 2 == 0) ? X(j) : X(j + 1);
        }
        break;
      case 3:
        v = (g > 1e-8L) ? X(j + 1) : X(j);
        break;
      case 4:
        // (n + 1)p can pass n before the last row: n = 10 at 95 % gives rank 10.45, which is read
        // as the maximum.
        v = (j >= n) ? X(n) : Between(X(j), X(j + 1), g);
        break;
      default:
        // A whole rank averages two neighbours: n = 10 at 20 % gives rank 2 and (x(2) + x(3)) / 2.
        // A method number outside 1 to 4 also lands here.
        v = (g > 1e-8L) ? X(j + 1) : (X(j) + X(j + 1)) / 2;
        break;
    }
    rows.push_back({100 * p, v});
  }
  return rows;
}

std::string PercentilesReport(const std::vector<PercentileRow>& rows, int method, int d) {
  Report r;
  const std::string dash = Dashes(80);
  r.Append(dash + "\r\n\r\n" + "      Cálculo dos percentis " + "\r\n\r\n" + dash + "\r\n\r\n");
  r.Append("Método " + std::to_string(method) + "\r\n" + dash + "\r\n\r\n");
  r.Append(std::string("      Percentis (%)") + " " + "         Estimativa" + "\r\n" + dash +
           "\r\n\r\n");
  // The percentage has four decimals whatever d is; without rows just the headings and rules
  // remain.
  for (const PercentileRow& row : rows) {
    r.Append(FormatFixed(row.percent, 20, 4) + " " + FixedOrUndefined(row.value, 20, d) + "\r\n");
  }
  r.Append(dash + "\r\n\r\n");
  return r.Text();
}

}  // namespace ondrel::descriptive
