/*
 * Summarises a sample of numbers and writes the result as a fixed-width text report. The analysis
 * makes one pass for the mean, the squares and the extremes, then a second for the higher powers,
 * which need the final mean. It then builds a table of equal classes, whose counts give the median
 * and the mode by interpolation. The report recomputes nothing, so the values and the result
 * passed to it must belong together.
 */
#include "descriptive/typed_sample.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/number_format.h"
#include "core/report.h"
#include "descriptive/report_text.h"

namespace ondrel::descriptive {
namespace {

constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();

}  // namespace

TypedSampleResult AnalyseTypedSample(const std::vector<Extended>& values) {
  TypedSampleResult r;
  const long n = static_cast<long>(values.size());
  r.n = n;
  // An empty sample returns zeros and no classes, because values[0] below needs an element.
  if (n <= 0) return r;
  Extended m = 0;
  Extended sq = 0;
  r.min = r.max = values[0];
  for (long k = 1; k <= n; ++k) {
    const Extended x = values[static_cast<std::size_t>(k - 1)];
    const Extended d = x - m;
    // Here m is still the mean of the first k - 1 values, so sq must change before m does. For 2
    // and 4, the second step has d = 2, adds 1/2 * 2 * 2 = 2 to sq, then moves m from 2 to 3.
    sq += static_cast<Extended>(k - 1) / k * d * d;
    m += d / k;
    r.min = std::min(r.min, x);
    r.max = std::max(r.max, x);
  }
  Extended m3 = 0;
  Extended m4 = 0;
  for (const Extended x : values) {
    const Extended d = x - m;
    m3 += d * d * d;
    m4 += d * d * d * d;
  }
  m3 /= n;
  m4 /= n;
  // The shape coefficients use divisor n, while the reported variance uses n - 1.
  const Extended m2 = sq / n;
  r.mean = m;
  r.range = r.max - r.min;
  if (n > 1) {
    r.variance = sq / (n - 1);
    r.sd = std::sqrt(r.variance);
    r.cv = (m == 0) ? 0 : r.sd / m * 100;
    r.stdError = r.sd / std::sqrt(static_cast<Extended>(n));
  } else {
    r.variance = r.sd = r.cv = r.stdError = kNaN;
  }
  r.skewness = (m2 == 0) ? 0 : m3 / (std::sqrt(m2) * m2);
  // Nothing is subtracted, so a normal sample comes out near 3, not 0. Equal values give 0 instead
  // of 0/0.
  r.kurtosis = (m2 == 0) ? 0 : m4 / (m2 * m2);

  long k = 2;
  if (n > 1 && r.sd > 0) {
    const Extended cube = std::exp(std::log(static_cast<Extended>(n)) / 3);
    // With n = 2, range / sd is the root of 2 and raw is about 1.51, so k rounds to 2 and the
    // division by k - 1 below holds.
    const Extended raw = cube * r.range / (3.49L * r.sd) + 1;
    // Ties to even, as the run time's Round; bounded before the conversion.
    k = static_cast<long>(std::nearbyint(std::min<Extended>(raw, 1000)));
  }
  k = std::min(k, 100L);
  // The first class starts h/2 below the minimum, so k - 1 widths span the range. From 0 to 10
  // with k = 3, h is 5 and the limits are -2.5, 2.5, 7.5 and 12.5.
  Extended h = r.range / (k - 1);
  if (h == 0) {
    k = 1;
    h = 0.01L;
  }
  r.width = h;
  r.classes.resize(static_cast<std::size_t>(k));
  for (long i = 0; i < k; ++i) {
    TypedClass& c = r.classes[static_cast<std::size_t>(i)];
    c.lower = (i == 0) ? r.min - h / 2 : r.classes[static_cast<std::size_t>(i - 1)].upper;
    c.upper = c.lower + h;
    c.mid = c.lower * 0.5L + c.upper * 0.5L;
  }
  for (const Extended x : values) {
    // The classes are contiguous and ascending: the one holding x is found by search.
    auto it = std::upper_bound(r.classes.begin(), r.classes.end(), x,
                               [](Extended v, const TypedClass& c) { return v < c.upper; });
    // A value equal to an upper limit belongs to the next class.
    if (it != r.classes.end() && it->lower <= x) it->count += 1;
  }
  const Extended half = static_cast<Extended>(n) / 2;
  Extended f = 0;
  long median = -1;
  long modal = 0;
  for (long i = 0; i < k; ++i) {
    const TypedClass& c = r.classes[static_cast<std::size_t>(i)];
    if (median < 0) {
      // f stops growing once the median class is found and so stays the count below it. Counts 2,
      // 3, 1 give half = 3 and f = 2, and the median lies 1/3 of the way into the second class.
      if (f <= half && half < f + c.count) {
        median = i;
      } else {
        f += c.count;
      }
    }
    if (c.count > r.classes[static_cast<std::size_t>(modal)].count) modal = i;
  }
  for (TypedClass& c : r.classes) c.relative = (c.count > 0) ? c.count / n : 0;
  const auto fo = [&](long i) { return r.classes[static_cast<std::size_t>(i)].count; };
  Extended d1 = fo(modal);
  Extended d2 = fo(modal);
  if (k >= 2) {
    // A neighbour outside the table counts as zero. Counts 2, 3, 1 give d1 = 1 and d2 = 2, which
    // puts the mode at lower + h/3.
    d1 = (modal == 0) ? fo(modal) : fo(modal) - fo(modal - 1);
    d2 = (modal == k - 1) ? fo(modal) : fo(modal) - fo(modal + 1);
  }
  const TypedClass& mc = r.classes[static_cast<std::size_t>(modal)];
  r.mode = (d1 + d2 != 0) ? mc.lower + d1 / (d1 + d2) * h : mc.mid;
  if (median >= 0) {
    const TypedClass& md = r.classes[static_cast<std::size_t>(median)];
    r.median = md.lower + (half - f) / md.count * h;
  } else {
    // Reached only when some values fell in no class, so that the counts do not pass half of n.
    r.median = kNaN;
  }
  return r;
}

std::string TypedSampleReport(const std::vector<Extended>& values, const TypedSampleResult& r) {
  Report rep;
  const std::string u80 = Dashes(80, '_') + "\r\n";
  rep.Append(Dashes(79, '_') + "\r\n");
  rep.Append("                Amostra original \r\n");
  rep.Append(u80);
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    line += " " + FormatFixed(values[i], 18, 8);
    if (i % 4 == 3 || i + 1 == values.size()) {
      rep.Append(line + "\r\n");
      line.clear();
    }
  }
  rep.Append(u80);
  rep.Append("              distribuição de frequências - Critério de Scott(1974)\r\n");
  rep.Append(u80);
  rep.Append("             LI                  LS    Ponto Médio            FOi           Fri\r\n");
  rep.Append(u80);
  for (const TypedClass& c : r.classes) {
    rep.Append(FormatFixed(c.lower, 15, 5) + " |---" + FormatFixed(c.upper, 15, 5) +
               FormatFixed(c.mid, 15, 5) + FormatFixed(c.count, 15, 5) +
               FormatFixed(c.relative, 15, 5) + "\r\n");
  }
  rep.Append(u80);
  rep.Append("\r\n\r\n");
  rep.Append(u80);
  rep.Append("      Estatísticas descritivas \r\n");
  rep.Append(u80);
  const auto line6 = [&](const char* label, Extended v) {
    rep.Append(std::string(label) + FixedOrUndefined(v, 18, 6) + "\r\n");
  };
  rep.Append(std::string("n:                    ") + FormatInteger(r.n, 18) + "\r\n");
  line6("Média:                ", r.mean);
  line6("Variância:            ", r.variance);
  line6("Desvio padrão:        ", r.sd);
  line6("Coeficiente variaçao: ", r.cv);
  line6("Erro padrão da média: ", r.stdError);
  line6("Coef. de assimetria:  ", r.skewness);
  line6("Coef. de Curtose:     ", r.kurtosis);
  line6("Mínimo:               ", r.min);
  line6("Máximo:               ", r.max);
  line6("Amplitude total:      ", r.range);
  line6("Mediana:              ", r.median);
  line6("Moda:                 ", r.mode);
  rep.Append(u80);
  return rep.Text();
}

}  // namespace ondrel::descriptive
