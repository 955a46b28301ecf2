// The normal, t, chi-square and F calculators.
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

// Also false for a text that did not parse. Both ends are excluded because a quantile at 0 or 1
// can be infinite.
bool IsProbability(const std::optional<Extended>& p) {
  return p && *p > 0 && *p < 1;
}

// Starts an answer from the computed quantity: the value keeps full precision while the text is
// rounded to 14 decimals. The block stays empty for the caller to fill.
Answer Result(Extended value, char sep) {
  Answer a;
  a.value = value;
  a.resultText = CalcFixed(value, 14, sep);
  return a;
}

// Above this many degrees of freedom the t calculator answers with the normal
// distribution and says so.
constexpr Extended kLargestTDf = 1e15L;
// Above this many degrees of freedom the chi-square quantile is Wilson-Hilferty's.
constexpr Extended kLargestSearchedChiDf = 150000;
// Unlike the two limits above, which switch to another method, this one makes the F calculator
// refuse the input.
constexpr int kLargestFDf = 3500000;

}  // namespace

// Works with the upper tail P(X >= xc). The mode decides which of xc and p is read from its field,
// and the other is computed from it, so the block can print both whichever way the calculation
// ran.
std::optional<Answer> NormalCalculation(const NormalFields& f, char sep, Prompter& prompter) {
  const auto mean = ParseTypedNumber(f.mean);
  const auto variance = ParseTypedNumber(f.variance);
  // Checked before the mode's own field, so a bad parameter is reported first. The variance must
  // be strictly positive because its square root divides below.
  if (!mean || !variance || *variance <= 0) {
    prompter.Information("Valores inválidos de média e variância!");
    return std::nullopt;
  }
  const Extended sd = std::sqrt(*variance);
  Extended xc = 0;
  Extended p = 0;
  if (f.mode == Mode::Probability) {
    const auto x = ParseTypedNumber(f.xc);
    if (!x) {
      prompter.Information("Valor inválido de xc!");
      return std::nullopt;
    }
    xc = *x;
    // Standardizes first: mean 10, variance 4 and xc 12 give z = 1 and an upper tail of about
    // 0.1587.
    p = 1 - NormalCdf((xc - *mean) / sd);
  } else {
    const auto q = ParseTypedNumber(f.p);
    if (!IsProbability(q)) {
      prompter.Information("Valor inválido de p!");
      return std::nullopt;
    }
    // With mean 0 and variance 1, p = 0.025 takes the first branch below and gives about 1.96,
    // while p = 0.975 takes the second and gives about -1.96.
    p = *q;
    // 1 - p rounds away most digits of a small upper tail; the normal's symmetry
    // keeps them.
    xc = p < 0.5L ? *mean - sd * NormalQuantile(p) : *mean + sd * NormalQuantile(1 - p);
  }
  // The result box shows the computed quantity, not the typed one.
  Answer a = Result(f.mode == Mode::Probability ? p : xc, sep);
  Line(a.block, DashLine());
  Line(a.block, "Média:     " + CalcFixed(*mean, 14, sep));
  Line(a.block, "Variância: " + CalcFixed(*variance, 14, sep));
  Line(a.block, "P ( X >= " + CalcFixed(xc, 14, sep) + " ) = " + CalcFixed(p, 14, sep));
  Line(a.block, DashLine());
  return a;
}

std::optional<Answer> TCalculation(const TFields& f, char sep, Prompter& prompter) {
  // Parsed as a number rather than an integer, so fractional degrees of freedom are accepted.
  const auto v = ParseTypedNumber(f.df);
  if (!v || *v <= 0) {
    prompter.Information("Valor inválido dos graus de liberdade (v)!");
    return std::nullopt;
  }
  // Parsed here but tested inside each mode together with that mode's field, so the two share one
  // message. It must parse even when the normal distribution answers and does not use it.
  const auto delta = ParseTypedNumber(f.lambda);
  Extended tc = 0;
  Extended p = 0;
  if (f.mode == Mode::Probability) {
    const auto t = ParseTypedNumber(f.tc);
    if (!delta || !t) {
      prompter.Information("Valor inválido de tc ou do pârametro de não-centralidade!");
      return std::nullopt;
    }
    tc = *t;
    if (*v <= kLargestTDf) {
      p = 1 - NoncentralTCdf(*delta, *v, tc);
    } else {
      p = 1 - NormalCdf(tc);
      // This message is a notice, not a refusal: the calculation goes on and returns its answer.
      prompter.Information(
          "Importante: devido ao alto valor dos graus de liberdade\r"
          "apenas a probabilidade do t central foi obtida!");
    }
  } else {
    const auto q = ParseTypedNumber(f.p);
    if (!delta || !IsProbability(q)) {
      prompter.Information("Valor inválido de p ou do parâmetro de centralidade!");
      return std::nullopt;
    }
    p = *q;
    if (*v <= kLargestTDf) {
      // The quantile functions take a lower-tail probability, so the typed upper tail is
      // complemented.
      tc = NoncentralTQuantile(*delta, *v, 1 - p);
    } else {
      tc = NormalQuantile(1 - p);
      prompter.Information(
          "Importante: devido ao alto valor dos graus de liberdade\r"
          "apenas o quantil do t central foi obtido!");
    }
  }
  Answer a = Result(f.mode == Mode::Probability ? p : tc, sep);
  Line(a.block, DashLine());
  Line(a.block, "Graus de Liberdade (GL = v ):  " + CalcFixed(*v, 14, sep));
  Line(a.block, "P( T >= " + CalcFixed(tc, 14, sep) + ") = " + CalcFixed(p, 14, sep));
  Line(a.block, DashLine());
  return a;
}

std::optional<Answer> ChiSquareCalculation(const ChiSquareFields& f, char sep, Prompter& prompter) {
  const auto lambda = ParseTypedNumber(f.lambda);
  const auto v = ParseTypedNumber(f.df);
  // The noncentrality is checked in both modes, even while its field is hidden.
  if (!lambda || !v || *v <= 0 || *lambda < 0) {
    prompter.Information(
        "Valor inválido de Graus de Liberdade (v) ou do parâmetro de não-centralidade!");
    return std::nullopt;
  }
  Extended x2c = 0;
  Extended p = 0;
  if (f.mode == Mode::Probability) {
    const auto x = ParseTypedNumber(f.x2c);
    // Zero is refused along with negative values and texts that do not parse.
    if (!x || *x <= 0) {
      prompter.Information("Valor inválido de x2c!");
      return std::nullopt;
    }
    x2c = *x;
    p = 1 - NoncentralChiSquareCdf(*lambda, *v, x2c);
    // If the cumulative value comes out slightly above 1, the difference is negative, and 0 is
    // reported instead.
    if (p < 0) p = 0;
  } else {
    const auto q = ParseTypedNumber(f.p);
    if (!IsProbability(q)) {
      prompter.Information("Valor inválido de p!");
      return std::nullopt;
    }
    p = *q;
    if (*v <= kLargestSearchedChiDf) {
      // Both quantile functions get the lower-tail probability: p = 0.05 with v = 1 asks for the
      // 0.95 quantile, about 3.84. Neither receives the noncentrality, so this mode answers for
      // the central distribution.
      x2c = ChiSquareQuantileSearch(1 - p, *v);
    } else {
      x2c = ChiSquareQuantileWH(1 - p, *v);
    }
  }
  Answer a = Result(f.mode == Mode::Probability ? p : x2c, sep);
  Line(a.block, DashLine());
  Line(a.block, "Graus de Liberdade (GL = v ):  " + CalcFixed(*v, 14, sep));
  // Printed only in the mode that uses it, and as the user typed it rather than reformatted.
  if (f.mode == Mode::Probability) Line(a.block, "Parâmetro de não centralidade = " + f.lambda);
  Line(a.block, "P (X2 >= " + CalcFixed(x2c, 14, sep) + ") = " + CalcFixed(p, 14, sep));
  Line(a.block, DashLine());
  return a;
}

// Follows the same steps as the other calculators: check the parameters, read one of fc and p,
// compute the other, and write both to the block. A refusal returns before any block exists.
std::optional<Answer> FCalculation(const FFields& f, char sep, Prompter& prompter) {
  const auto v1 = ParseTypedInteger(f.v1);
  const auto v2 = ParseTypedInteger(f.v2);
  // Both degrees of freedom must be whole numbers from 1 to 3500000. One message covers a text
  // that does not parse and a number out of range.
  if (!v1 || !v2 || *v1 < 1 || *v2 < 1 || *v1 > kLargestFDf || *v2 > kLargestFDf) {
    prompter.Information("Valores inválidos dos Graus de Liberdade! Somente inteiros são aceitos");
    return std::nullopt;
  }
  Extended fc = 0;
  Extended p = 0;
  if (f.mode == Mode::Probability) {
    const auto x = ParseTypedNumber(f.fc);
    if (!x || *x <= 0) {
      prompter.Information("Valor inválido de fc!");
      return std::nullopt;
    }
    fc = *x;
    // This function already returns the upper tail, so there is no subtraction from 1 as in the
    // other three calculators.
    p = FUpperTail(*v1, *v2, fc, FTailMethod::kApproximateAboveDf25000);
    if (p < 0) p = 0;
  } else {
    const auto q = ParseTypedNumber(f.p);
    if (!IsProbability(q)) {
      prompter.Information("Valor inválido de p!");
      return std::nullopt;
    }
    p = *q;
    // Takes the lower-tail probability: a typed p of 0.05 asks for the 0.95 quantile.
    fc = FQuantile(*v1, *v2, 1 - p);
  }
  Answer a = Result(f.mode == Mode::Probability ? p : fc, sep);
  Line(a.block, DashLine());
  Line(a.block, "Graus de Liberdade numerador   (v1):  " + FormatInteger(*v1, 9));
  Line(a.block, "Graus de Liberdade denominador (v2):  " + FormatInteger(*v2, 9));
  Line(a.block, "P ( F >= " + CalcFixed(fc, 14, sep) + " ) = " + CalcFixed(p, 14, sep));
  Line(a.block, DashLine());
  return a;
}

}  // namespace ondrel::calculators
