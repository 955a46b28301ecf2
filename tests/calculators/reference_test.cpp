// The calculators against R: tests/data/calculators/reference.csv was made once by
// make_reference.R beside it (dbinom/pbinom, dpois/ppois, pnorm/qnorm, pt/qt with
// ncp, pchisq with ncp/qchisq, pf/qf); the noncentral t against mpmath
// (noncentral_t_reference.csv). Every printed digit must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "calculators/calc_number_text.h"
#include "calculators/calculators.h"
#include "calculators/csv_rows.h"
#include "core/scripted_prompter.h"

namespace ondrel::calculators {
namespace {

using test::CsvRow;

const std::vector<CsvRow>& Reference() {
  static const std::vector<CsvRow> rows =
      test::ReadCsv(std::string(ONDREL_TEST_DATA) + "/calculators/reference.csv");
  return rows;
}

// The noncentral t rows again, at 40 digits by mpmath
// (make_noncentral_t_reference.py beside the file): R's pt/qt with ncp agree with
// the calculator only to about 1e-12, short of the 14 decimals printed.
const std::vector<CsvRow>& NoncentralTReference() {
  static const std::vector<CsvRow> rows =
      test::ReadCsv(std::string(ONDREL_TEST_DATA) + "/calculators/noncentral_t_reference.csv");
  return rows;
}

Event EventOf(const std::string& mode) {
  if (mode == "greater") return Event::Greater;
  if (mode == "atmost") return Event::AtMost;
  return Event::Equal;
}

Mode ModeOf(const std::string& mode) {
  return mode == "quantile" ? Mode::Quantile : Mode::Probability;
}

std::optional<Answer> Run(const CsvRow& r, Prompter& prompter) {
  const std::string& c = r.at("calc");
  const std::string& m = r.at("mode");
  if (c == "binomial") {
    return BinomialProbability({r.at("f1"), r.at("f2"), r.at("f3"), EventOf(m)}, '.', prompter);
  }
  if (c == "poisson")
    return PoissonProbability({r.at("f1"), r.at("f2"), EventOf(m)}, '.', prompter);
  if (c == "normal") {
    NormalFields f{r.at("f1"), r.at("f2"), "", "", ModeOf(m)};
    (f.mode == Mode::Probability ? f.xc : f.p) = r.at("f3");
    return NormalCalculation(f, '.', prompter);
  }
  if (c == "t") {
    TFields f{r.at("f1"), r.at("f2"), "", "", ModeOf(m)};
    (f.mode == Mode::Probability ? f.tc : f.p) = r.at("f3");
    return TCalculation(f, '.', prompter);
  }
  if (c == "chisquare") {
    ChiSquareFields f{r.at("f1"), r.at("f2"), "", "", ModeOf(m)};
    (f.mode == Mode::Probability ? f.x2c : f.p) = r.at("f3");
    return ChiSquareCalculation(f, '.', prompter);
  }
  FFields f{r.at("f1"), r.at("f2"), "", "", ModeOf(m)};
  (f.mode == Mode::Probability ? f.fc : f.p) = r.at("f3");
  return FCalculation(f, '.', prompter);
}

// Runs every reference row of one calculator and mode for which `pick` holds.
template <class Pick>
void CheckRows(const std::string& calc, const std::string& mode, Pick pick,
               const std::vector<CsvRow>& reference = Reference()) {
  ASSERT_FALSE(reference.empty()) << "reference file not found";
  int checked = 0;
  for (const CsvRow& r : reference) {
    if (r.at("calc") != calc || (mode != "*" && r.at("mode") != mode) || !pick(r)) continue;
    ++checked;
    ScriptedPrompter prompter;
    const auto a = Run(r, prompter);
    const std::string where =
        calc + " " + r.at("mode") + " " + r.at("f1") + " " + r.at("f2") + " " + r.at("f3");
    ASSERT_TRUE(a.has_value()) << where;
    const long double expected = std::strtold(r.at("value").c_str(), nullptr);
    if (calc == "binomial" || calc == "poisson") {
      // The result box has up to 18 significant digits, more than R's double
      // holds; the value is checked to R's precision, the report's 14 decimals
      // to the digit.
      EXPECT_NEAR(static_cast<double>(a->value), static_cast<double>(expected),
                  1e-13 * std::fabs(static_cast<double>(expected)) + 1e-300)
          << where;
      EXPECT_EQ(CalcFixed(a->value, 14, '.'), r.at("text14")) << where;
    } else if (std::fabs(expected) < 10) {
      EXPECT_EQ(a->resultText, r.at("text14")) << where;
    } else {
      // Past 15 significant digits R's double decides nothing; relative 1e-13.
      EXPECT_NEAR(static_cast<double>(a->value), static_cast<double>(expected),
                  1e-13 * std::fabs(static_cast<double>(expected)))
          << where;
    }
  }
  EXPECT_GT(checked, 0);
}

const auto kAll = [](const CsvRow&) { return true; };
const auto kCentral = [](const CsvRow& r) { return std::strtod(r.at("f1").c_str(), nullptr) == 0; };
const auto kNoncentral = [](const CsvRow& r) {
  return std::strtod(r.at("f1").c_str(), nullptr) != 0;
};

TEST(CalculatorReference, Binomial) {
  CheckRows("binomial", "*", kAll);
}
TEST(CalculatorReference, Poisson) {
  CheckRows("poisson", "*", kAll);
}
TEST(CalculatorReference, NormalProbability) {
  CheckRows("normal", "probability", kAll);
}
TEST(CalculatorReference, NormalQuantile) {
  CheckRows("normal", "quantile", kAll);
}
TEST(CalculatorReference, CentralTProbability) {
  CheckRows("t", "probability", kCentral);
}
TEST(CalculatorReference, NoncentralTProbability) {
  CheckRows("t", "probability", kNoncentral, NoncentralTReference());
}
TEST(CalculatorReference, CentralTQuantile) {
  CheckRows("t", "quantile", kCentral);
}
TEST(CalculatorReference, NoncentralTQuantile) {
  CheckRows("t", "quantile", kNoncentral, NoncentralTReference());
}
TEST(CalculatorReference, CentralChiSquareProbability) {
  CheckRows("chisquare", "probability", kCentral);
}
TEST(CalculatorReference, NoncentralChiSquareProbability) {
  CheckRows("chisquare", "probability", kNoncentral);
}
TEST(CalculatorReference, ChiSquareQuantile) {
  CheckRows("chisquare", "quantile", kAll);
}
TEST(CalculatorReference, FProbability) {
  CheckRows("f", "probability", kAll);
}
TEST(CalculatorReference, FQuantile) {
  CheckRows("f", "quantile", kAll);
}

}  // namespace
}  // namespace ondrel::calculators
