/*
 * Tests a sample against a hypothesised mean or median m0 in three ways, by Student's t, the exact
 * sign test and Wilcoxon's signed ranks, and writes each outcome as a text block. Each Run
 * function fills a result whose ran flag is set only when there are enough values, and the
 * matching Report function stops after its heading when it is not set. The t and sign tests work
 * from precomputed BasicStatistics, while Wilcoxon reads the ascending sample itself. The Report
 * functions pick their wording from MeanTestOptions, so a result must be printed with the same
 * options that produced it.
 */
#include "descriptive/mean_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/number_format.h"
#include "core/report.h"
#include "descriptive/report_text.h"
#include "numerics/beta.h"
#include "numerics/noncentral.h"
#include "numerics/normal.h"

namespace ondrel::descriptive {
namespace {

// Marks a statistic or probability that has no value; the callers below test for it with
// std::isfinite before asking for a distribution value.
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
// An absolute tolerance, not scaled to the data: in RunWilcoxon a difference from m0 within it
// counts as zero, and two absolute differences within it of each other count as tied.
constexpr Extended kZero = 1e-10L;

// The central t distribution is the noncentral one with noncentrality 0, which is the first
// argument.
Extended StudentCdf(Extended df, Extended t) {
  return NoncentralTCdf(0, df, t);
}

// (num)/sqrt((ne*V - dev^2)/(ne - 1)), or NaN when the term under the root is not
// positive.
Extended TForm(Extended num, Extended dev, Extended ne, Extended v) {
  // The caller must have ne > 1, or this divides by zero; RunWilcoxon returns early to ensure it.
  // The root can vanish in small samples: two tied positive differences give T+ = 3, mean 1.5 and
  // a tie-corrected variance of 1.125, so 2 * 1.125 - 1.5 * 1.5 = 0 and the result is NaN.
  const Extended q = (ne * v - dev * dev) / (ne - 1);
  // Written as a negated comparison so that a NaN q is rejected too, which q <= 0 would let
  // through.
  if (!(q > 0)) return kNaN;
  return num / std::sqrt(q);
}

// Passes a missing statistic on as a missing probability. With |t| the distribution value is at
// least one half, so the minimum picks the upper tail 1 - f.
Extended TwoSidedT(Extended df, Extended t) {
  if (!std::isfinite(t)) return kNaN;
  const Extended f = StudentCdf(df, std::fabs(t));
  return 2 * std::min(f, 1 - f);
}

std::string Dash() {
  return Dashes(80);
}

// Shared by the three reports, and all that is printed of a test that did not run.
std::string BlockHead(const char* title) {
  return Dash() + "\r\n\r\n" + title + "\r\n\r\n" + Dash() + "\r\n\r\n";
}

constexpr const char* kTitleMean = "      Teste de hipótese sobre a média populacional ";
constexpr const char* kTitleMedian =
    "      Teste de hipótese sobre a média (mediana) populacional ";

}  // namespace

// Relies on s for the mean, standard deviation and count; m0 enters only here, in the statistic.
// The cache may be null, in which case the quantiles are computed on each call.
TTestResult RunTTest(const BasicStatistics& s, const MeanTestOptions& o, Extended alpha,
                     TQuantileCache* cache) {
  TTestResult r;
  // One value leaves no degree of freedom, so df below is at least 1.
  if (s.n <= 1) return r;
  r.ran = true;
  r.df = s.n - 1;
  const Extended df = r.df;
  r.t = s.sd > 0 ? (s.mean - o.m0) / (s.sd / std::sqrt(static_cast<Extended>(s.n))) : 1e9L;
  // The alternative selects the tail. For t = 2 with 10 degrees of freedom the distribution value
  // is about 0.963, giving p of about 0.073 two-sided, 0.037 for greater and 0.963 for less.
  switch (o.alternative) {
    case Alternative::kTwoSided:
      r.p = 2 * (1 - StudentCdf(df, std::fabs(r.t)));
      break;
    case Alternative::kGreater:
      r.p = 1 - StudentCdf(df, r.t);
      break;
    case Alternative::kLess:
      r.p = StudentCdf(df, r.t);
      break;
  }
  // The quantiles depend only on df and alpha, not on the data, m0 or the alternative, so samples
  // of equal size can share them. The match is exact, and p has already been set by now, so a hit
  // skips nothing that belongs to this sample.
  if (cache != nullptr && cache->df == r.df && cache->alpha == alpha) {
    r.critHalf = cache->half;
    r.crit = cache->full;
    return r;
  }
  // Both quantiles are kept whatever the alternative. With alpha = 0.05 and 10 degrees of freedom
  // they are about 2.228 (half of alpha in the upper tail) and 1.812 (all of it).
  r.critHalf = NoncentralTQuantile(0, df, 1 - alpha / 2);
  r.crit = NoncentralTQuantile(0, df, 1 - alpha);
  // The single entry is replaced, so the cache helps only while consecutive calls keep the same df
  // and alpha.
  if (cache != nullptr) *cache = {r.df, alpha, r.critHalf, r.crit};
  return r;
}

// Uses only the sign counts in s and never looks at o.m0, so s must have been computed against the
// same m0 that the report will print.
SignTestResult RunSignTest(const BasicStatistics& s, const MeanTestOptions& o) {
  SignTestResult r;
  r.nEffective = s.nEffective;
  if (s.nEffective <= 1) return r;
  r.ran = true;
  const long nPlus = s.nPlus;
  const long nMinus = s.nEffective - nPlus;
  // Under the null hypothesis each effective sign is positive with probability one half, so this
  // is P(S <= y).
  const auto B = [&](long y) { return BinomialCdf(0.5L, s.nEffective, y); };
  switch (o.alternative) {
    case Alternative::kTwoSided:
      r.s = std::min(nPlus, nMinus);
      // Capping the tail at one half keeps p at or below 1. With 2 positive signs out of 8 the
      // tail is 37/256 and p is about 0.289; with 4 out of 8 it is 163/256, so the cap applies and
      // p = 1.
      r.p = 2 * std::min<Extended>(B(r.s), 0.5L);
      break;
    case Alternative::kGreater:
      r.s = nPlus;
      // P(S >= n+) is 1 - P(S <= n+ - 1); the count itself must stay in the tail, hence the minus
      // one. With no positive sign the tail is the whole distribution, and the test avoids asking
      // for a count of -1.
      r.p = nPlus == 0 ? 1 : 1 - B(nPlus - 1);
      break;
    case Alternative::kLess:
      r.s = nPlus;
      r.p = B(nPlus);
      break;
  }
  return r;
}

// Requires x in ascending order; neither the split around m0 nor the merge checks it. For x = {3,
// 5, 6, 9} and m0 = 5 the 5 is dropped, d becomes {1, -2, 4}, the ranks are 1, 2, 3, and so T+ = 4
// and T- = 2.
WilcoxonResult RunWilcoxon(const std::vector<Extended>& x, const MeanTestOptions& o) {
  WilcoxonResult r;
  // The sample is ascending, so the differences are too: ordering them by absolute
  // value is a merge of the negative ones (walked backwards) with the positive ones.
  std::vector<Extended> d;
  d.reserve(x.size());
  std::size_t firstPositive = 0;
  while (firstPositive < x.size() && x[firstPositive] - o.m0 <= kZero) ++firstPositive;
  // Steps back over the values equal to m0 within kZero. What remains is [0, neg) below m0 and
  // [pos, end) above it; the zeros between them take no part in the ranking or in ne.
  std::size_t neg = firstPositive;
  while (neg > 0 && std::fabs(x[neg - 1] - o.m0) <= kZero) --neg;
  std::size_t pos = firstPositive;
  while (neg > 0 || pos < x.size()) {
    // On equal magnitudes the negative difference goes first, which does not affect the result
    // because tied entries share one rank.
    const bool takeNeg =
        pos >= x.size() || (neg > 0 && std::fabs(x[neg - 1] - o.m0) <= x[pos] - o.m0);
    if (takeNeg) {
      d.push_back(x[--neg] - o.m0);
    } else {
      d.push_back(x[pos++] - o.m0);
    }
  }
  const long ne = static_cast<long>(d.size());
  r.ne = ne;
  // Also keeps ne - 1, a divisor in TForm and the degrees of freedom below, from being zero.
  if (ne <= 1) return r;
  r.ran = true;
  Extended tPlus = 0;
  Extended ties = 0;
  // Each pass handles one group of ties, the entries [i, e), and then jumps to its end. Members
  // are compared with the group's first entry rather than with their neighbour, so a group cannot
  // drift wider than the tolerance.
  for (long i = 0; i < ne;) {
    long e = i + 1;
    const Extended base = std::fabs(d[static_cast<std::size_t>(i)]);
    while (e < ne && std::fabs(std::fabs(d[static_cast<std::size_t>(e)]) - base) <= kZero) ++e;
    const Extended t = e - i;
    // The group fills positions i + 1 to e, and each member gets their average. With i = 1 and e =
    // 3, positions 2 and 3 both get rank 2.5, and the pair adds 2 * 2 * 2 - 2 = 6 to ties.
    const Extended rank = (static_cast<Extended>(i + 1) + static_cast<Extended>(e)) / 2;
    if (t > 1) ties += t * t * t - t;
    for (long q = i; q < e; ++q) {
      if (d[static_cast<std::size_t>(q)] > kZero) tPlus += rank;
    }
    i = e;
  }
  const Extended n = ne;
  r.tPlus = tPlus;
  // The ranks sum to n(n + 1)/2 even with ties, since averaging within a group preserves its
  // total; T- is therefore what T+ leaves.
  r.tMinus = n * (n + 1) / 2 - tPlus;
  r.meanT = n * (n + 1) / 4;
  r.varT = n * (n + 1) * (2 * n + 1) / 24;
  // Ties reduce the spread of T+. This corrected variance, not varT, is the one used by the
  // statistics below; varT is kept for the report.
  r.varTies = r.varT - 0.5L * ties / 24;
  r.ties = ties;
  const Extended sv = std::sqrt(r.varTies);
  const Extended df = n - 1;
  switch (o.alternative) {
    case Alternative::kTwoSided: {
      // T+ and T- lie equally far from the mean on opposite sides, so this distance is the same
      // whichever of them is used.
      const Extended dev = std::fabs(tPlus - r.meanT);
      r.zc = (dev - 0.5L) / sv;
      r.z = dev / sv;
      // The corrected zc is negative when dev is below 0.5, so the smaller tail has to be chosen
      // here; taking 1 - f alone would give a p above 1.
      const auto two = [](Extended z) {
        const Extended f = NormalCdf(z);
        return 2 * std::min(f, 1 - f);
      };
      r.pzc = two(r.zc);
      r.pz = two(r.z);
      r.tc = TForm(dev - 0.5L, dev - 0.5L, n, r.varTies);
      r.t = TForm(dev, dev, n, r.varTies);
      r.ptc = TwoSidedT(df, r.tc);
      r.pt = TwoSidedT(df, r.t);
      break;
    }
    case Alternative::kGreater: {
      // The half-unit correction pulls T+ down, towards a larger p for this alternative; kLess
      // adds it instead for the same reason.
      const Extended dc = tPlus - 0.5L - r.meanT;
      const Extended dv = tPlus - r.meanT;
      r.zc = dc / sv;
      r.z = dv / sv;
      r.pzc = 1 - NormalCdf(r.zc);
      r.pz = 1 - NormalCdf(r.z);
      r.tc = TForm(dc, dc, n, r.varTies);
      r.t = TForm(dv, dv, n, r.varTies);
      // A statistic left undefined by TForm yields an undefined probability, without calling the
      // distribution function on NaN.
      r.ptc = std::isfinite(r.tc) ? 1 - StudentCdf(df, r.tc) : kNaN;
      r.pt = std::isfinite(r.t) ? 1 - StudentCdf(df, r.t) : kNaN;
      break;
    }
    case Alternative::kLess: {
      const Extended dc = tPlus + 0.5L - r.meanT;
      // This uncorrected deviation serves twice: as the numerator of z and t, and under the root
      // of tc. The formula and the note that WilcoxonReport prints for this alternative state the
      // same, so they must change together.
      const Extended dv = tPlus - r.meanT;
      r.zc = dc / sv;
      r.z = dv / sv;
      r.pzc = NormalCdf(r.zc);
      r.pz = NormalCdf(r.z);
      // The continuity correction goes into the numerator only.
      r.tc = TForm(dc, dv, n, r.varTies);
      r.t = TForm(dv, dv, n, r.varTies);
      r.ptc = std::isfinite(r.tc) ? StudentCdf(df, r.tc) : kNaN;
      r.pt = std::isfinite(r.t) ? StudentCdf(df, r.t) : kNaN;
      break;
    }
  }
  return r;
}

// alpha must be the value given to RunTTest: it is printed beside the quantiles but they are not
// recomputed from it.
std::string TTestReport(const TTestResult& r, const MeanTestOptions& o, Extended alpha, int d) {
  Report rep;
  rep.Append(BlockHead(kTitleMean));
  if (!r.ran) return rep.Text();
  rep.Append(" Teste de t de Student - pressuposição de normalidade é assumida!\r\n" + Dash() +
             "\r\n");
  // The two-sided texts are the default. The one-sided branches print the null hypothesis as the
  // complement of the alternative, so kGreater shows "<=".
  const char* h0 = " Teste para H0: Média populacional = ";
  const char* pl = " Pr > |tc| = ";
  if (o.alternative == Alternative::kGreater) {
    h0 = " Teste para H0: Média populacional <= ";
    pl = " Pr > tc = ";
  } else if (o.alternative == Alternative::kLess) {
    h0 = " Teste para H0: Média populacional >= ";
    pl = " Pr < tc = ";
  }
  rep.Append(h0 + FixedOrUndefined(o.m0, 25, d) + "\r\n\r\n");
  rep.Append(" tc = " + FixedOrUndefined(r.t, 25, d) + "   " + pl + FixedOrUndefined(r.p, 20, d) +
             "\r\n\r\n");
  rep.Append(" Graus de liberdade = " + FormatInteger(r.df, 20) + "\r\n\r\n");
  rep.Append(" t tabelado (quantil superior p/2 ou p)\r\n\r\n");
  rep.Append(" p = " + FixedOrUndefined(alpha, 20, d) + "\r\n\r\n");
  // Both quantiles are upper ones; by the symmetry of t, the critical value for kLess is the
  // negative of t(p).
  rep.Append(" t(p/2) = " + FixedOrUndefined(r.critHalf, 25, d) + "\r\n\r\n");
  rep.Append(" t(p) = " + FixedOrUndefined(r.crit, 25, d) + "\r\n\r\n" + Dash() + "\r\n\r\n");
  return rep.Text();
}

std::string SignTestReport(const SignTestResult& r, const MeanTestOptions& o, int d) {
  Report rep;
  rep.Append(BlockHead(kTitleMedian));
  if (!r.ran) return rep.Text();
  rep.Append(" Teste exato do sinal- pressuposição de simetria é assumida!\r\n" + Dash() + "\r\n");
  // The hypothesis and probability labels must name the same tail that RunSignTest computed for
  // each alternative.
  const char* h0 = " Teste para H0: Média (mediana) populacional = ";
  const char* pl = " 2*Pr [S <= min(n+,n-)]  = ";
  if (o.alternative == Alternative::kGreater) {
    h0 = " Teste para H0: Média (mediana) populacional <= ";
    pl = " Pr [S >= s]             = ";
  } else if (o.alternative == Alternative::kLess) {
    h0 = " Teste para H0: Média (mediana) populacional >= ";
    pl = " Pr [S <= s ]            = ";
  }
  rep.Append(h0 + FixedOrUndefined(o.m0, 25, d) + "\r\n\r\n");
  rep.Append(" (Sinais positivos (S=n+):   n+ = " + FormatInteger(r.s, 25) + "   " + "\r\n" +
             "\r\n");
  rep.Append(pl + FixedOrUndefined(r.p, 20, d) + "\r\n\r\n");
  rep.Append(" Número de sinais efetivos nefet = (n+) + (n-) = " +
             FormatFixed(r.nEffective, 20, 0) + "\r\n\r\n" + Dash() + "\r\n\r\n");
  return rep.Text();
}

std::string WilcoxonReport(const WilcoxonResult& r, const MeanTestOptions& o, int d) {
  Report rep;
  rep.Append(BlockHead(kTitleMedian));
  if (!r.ran) return rep.Text();
  rep.Append(" Teste do sinal com postos  de Wilcoxon - pressupõe simetria!\r\n" + Dash() + "\r\n");
  const bool two = o.alternative == Alternative::kTwoSided;
  const bool greater = o.alternative == Alternative::kGreater;
  const char* h0 = two       ? " Teste para H0: Média (mediana) populacional =  "
                   : greater ? " Teste para H0: Média (mediana) populacional <= "
                             : " Teste para H0: Média (mediana) populacional >= ";
  rep.Append(h0 + FixedOrUndefined(o.m0, 25, d) + "\r\n\r\n");
  // Writes one label and value followed by a blank line; the labels are padded with spaces so that
  // the values line up.
  const auto line = [&](const char* label, const std::string& value) {
    rep.Append(std::string(label) + value + "   " + "\r\n\r\n");
  };
  line("Soma dos postos com sinais positivos (T+): T+ = ", FixedOrUndefined(r.tPlus, 25, d));
  line("Soma dos postos com sinais negativos (T-): T- = ", FixedOrUndefined(r.tMinus, 25, d));
  line(" Média de T+ (Mt+):                             ", FixedOrUndefined(r.meanT, 25, d));
  line(" T+ - Mt+ =                                     ",
       FixedOrUndefined(r.tPlus - r.meanT, 25, d));
  line("Variância de T+ não corrigida para empates(St+):", FixedOrUndefined(r.varT, 25, d));
  line("Variância de T+ corrigida para empates (Vt+):   ", FixedOrUndefined(r.varTies, 25, d));
  line("Correção de empates Sum(f*f*f-f):               ", FixedOrUndefined(r.ties, 25, d));
  line("Tamanho efetivo amostral:        ne =           ", FormatFixed(r.ne, 25, 0));
  const char* zf = two       ? "Zc=(|T+ - Mt+|-0.5)/(Vt+)^0.5                     "
                   : greater ? "Zc=(T+ - 0.5 - Mt+)/(Vt+)^0.5                     "
                             : "Zc=(T+ + 0.5 - Mt+)/(Vt+)^0.5                     ";
  const char* vf = (two || greater) ? "Vt+=[(ne(ne+1)(2ne+1)-0.5*Sum(f*f*f-f)]/24 em que:"
                                    : "Vt+=[(ne(ne+1)(2ne+1) - 0.5*Sum(f*f*f-f)]/24 em que:";
  const char* nf =
      greater ? "ne: é o tamanho efetivo amostral, ou seja, número de X(j)<>m0, para todo j"
              : "ne: é o tamanho efetivo amostral, ou seja, número de X(j)<>m0";
  rep.Append(Dash() + "\r\n" + "Aproximação normal  com correção de continuidade " + "\r\n" + zf +
             "\r\n" + vf + "\r\n" +
             "f representa o número de empates e a soma extende-se por todos os grupos de "
             "empates" +
             "\r\n" + nf + "\r\n" + "<>: \"significa diferente de\"       " + "\r\n" +
             "Também é apresentado o teste sem correção de continuidade" + "\r\n");
  rep.Append(Dash() + "   " + "\r\n\r\n");
  const char* zl = two       ? "Zc = (|T+ - Mt+|-0.5)/(Vt+)^0.5 =               "
                   : greater ? "Zc = (T+ - 0.5 - Mt+)/(Vt+)^0.5 =               "
                             : "Zc = (T+ + 0.5 - Mt+)/(Vt+)^0.5 =               ";
  const char* zl2 = "Zc = (T+ - Mt+)/(Vt+)^0.5 =                     ";
  // This label is for the statistic without continuity correction; the probability label pzl is
  // shared by both versions, since only the statistic differs.
  const char* pzl = two       ? "2*P(Z>|Zc|) = 2*Pr [T+ <= min(t+,t-)]  =        "
                    : greater ? "P(Z>Zc) = Pr [T+ >= t+]  =                      "
                              : "P(Z<Zc) = Pr [T+ <= t+]  =                      ";
  line(zl, FixedOrUndefined(r.zc, 25, d));
  line(pzl, FixedOrUndefined(r.pzc, 25, d));
  line(zl2, FixedOrUndefined(r.z, 25, d));
  line(pzl, FixedOrUndefined(r.pz, 25, d));
  rep.Append(Dash() + "   " + "\r\n");
  rep.Append("Aproximação t  com correção de continuidade (Iman, 1974)   \r\n");
  // These formulas are plain text, not derived from the code: a change to the TForm calls in
  // RunWilcoxon needs the matching change here.
  const char* tcf = two       ? "tc=(|T+ - Mt+|-0.5)/{[ne*Vt+-(|T+ - Mt+|-0.5)^2]/(ne-1)}^0.5"
                    : greater ? "tc=(T+ - 0.5 - Mt+)/{[ne*Vt+ - (T+ - 0.5 - Mt+)^2]/(ne-1)}^0.5"
                              : "tc=(T+ + 0.5 - Mt+)/{[ne*Vt+ - (T+ - Mt)^2]/(ne-1)}^0.5";
  const char* tf = two       ? "tc=(T+ - Mt+)/{[ne*Vt+-(T+ - Mt+)^2]/(ne-1)}^0.5"
                   : greater ? "tc=(T+ - Mt+)/{[ne*Vt+ - (T+ - Mt+)^2]/(ne-1)}^0.5"
                             : "tc = (T+ - Mt+)/{[ne*Vt+  -  (T+ - Mt+)^2]/(ne-1)}^0.5";
  rep.Append(std::string(tcf) + "\r\n");
  if (o.alternative == Alternative::kLess) rep.Append("obs. Correção somente no numerador!!! \r\n");
  rep.Append("Também é apresentado o teste sem correção de continuidade\r\n");
  rep.Append(std::string(tf) + "\r\n" + "\r\n" + Dash() + "\r\n\r\n");
  const char* ptl = two       ? "2*P(t>|tc|) = 2*Pr [T+ <= min(t+,t-)]  =        "
                    : greater ? "P(t>tc) = Pr [T+ >= t+]  =                      "
                              : "P(t<tc) = Pr [T+ <= t+]  =                      ";
  line("tc=                                             ", FixedOrUndefined(r.tc, 25, d));
  line(ptl, FixedOrUndefined(r.ptc, 25, d));
  line("Sem correção de continuidade!  tc =             ", FixedOrUndefined(r.t, 25, d));
  line(ptl, FixedOrUndefined(r.pt, 25, d));
  rep.Append("\r\n\r\n" + Dash() + "\r\n\r\n");
  return rep.Text();
}

}  // namespace ondrel::descriptive
