// Fits and selections checked against R (tests/data/regression/make_reference.R,
// run once; its outputs reference_fit.tsv and reference_selection.tsv are kept).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "regression/regression_run.h"
#include "table/table_io.h"

namespace ondrel::regression {
namespace {

// Checks fits and selections against numbers R produced from the same data. The parameterised test
// fits one response with RunRegression and looks up each figure in a map keyed
// "response/quantity/index", mostly with a relative tolerance. The selection test groups its
// reference lines by "method/response", runs RunSelection for each group and compares R's steps
// with the events parsed out of the printed report. Both read the CSV table and the tab-separated
// references from the folder named by ONDREL_TEST_DATA.
const std::string kData = std::string(ONDREL_TEST_DATA) + "/regression/";

// (response, quantity, index) -> value, from R's lm, anova and drop1.
std::map<std::string, double> ReadFitReference() {
  std::ifstream in(kData + "reference_fit.tsv");
  std::map<std::string, double> ref;
  std::string resp, what, index, value;
  // Three fields end at a tab and the fourth at the newline, so one pass takes one line. A file
  // that cannot be opened yields an empty map, which the caller asserts against.
  while (std::getline(in, resp, '\t') && std::getline(in, what, '\t') &&
         std::getline(in, index, '\t') && std::getline(in, value)) {
    ref[resp + "/" + what + "/" + index] = std::stod(value);
  }
  return ref;
}

// Relative to the value, or to `scale` when given: drop1 takes the type II sum of
// squares as a difference of two residual sums of squares in double, so a small one
// carries an absolute error of about 1e-16 times the residual sum of squares.
void ExpectRelative(long double computed, double expected, double tolerance,
                    const std::string& what, double scale = 0) {
  // The 1e-300 floor keeps the bound above zero when the expected value is 0. With expected 200
  // and tolerance 1e-12, a difference up to 2e-10 passes.
  EXPECT_LE(std::fabs(static_cast<double>(computed) - expected),
            tolerance * std::max(1e-300, scale > 0 ? scale : std::fabs(expected)))
      << what << ": " << static_cast<double>(computed) << " vs R " << expected;
}

class ReferenceFit : public ::testing::TestWithParam<const char*> {};

TEST_P(ReferenceFit, MatchesLmAnovaAndDrop1) {
  const std::string resp = GetParam();
  const auto ref = ReadFitReference();
  ASSERT_FALSE(ref.empty());
  const Table table = LoadTableFile(kData + "regression_data.csv");
  RegressionRequest request;
  request.terms = {"x", "x^2", "x*z", "(z-10)/2"};
  request.responses = {resp};
  Report report;
  const auto outcome = RunRegression(table, request, report);
  ASSERT_TRUE(outcome.ok);
  ASSERT_EQ(outcome.fits.size(), 1u);
  const Fit& fit = outcome.fits[0].fit;
  const FitStatistics& s = outcome.fits[0].statistics;
  auto r = [&](const std::string& what, int i) {
    // A key missing from the reference makes at() throw, so a lost quantity fails the test instead
    // of reading as zero.
    return ref.at(resp + "/" + what + "/" + std::to_string(i));
  };
  for (int i = 0; i <= 4; ++i) {
    ExpectRelative(fit.b[i], r("estimate", i), 1e-12, "b" + std::to_string(i));
    ExpectRelative(s.se[i], r("se", i), 1e-12, "se" + std::to_string(i));
    ExpectRelative(s.t[i], r("t", i), 1e-12, "t" + std::to_string(i));
    // Probabilities go through TCdf / FCdf, approximations good to about 1e-6 here.
    EXPECT_NEAR(static_cast<double>(*TProbability(s.t[i], fit.dfE)), r("p", i), 2e-6) << i;
  }
  for (int i = 1; i <= 4; ++i) {
    ExpectRelative(s.typeI[i], r("typeI_ss", i), 1e-12, "type I " + std::to_string(i));
    // SSE plus the type II sum is the residual sum of squares without the term. With SSE 1000 and
    // a type II sum of 2, the allowance is 1.002e-9 rather than 2e-12.
    ExpectRelative(s.typeII[i], r("typeII_ss", i), 1e-12, "type II " + std::to_string(i),
                   r("sse", 0) + r("typeII_ss", i));
    // Each term has one degree of freedom, so F is the sum of squares over MSE, and the scale is
    // divided by MSE likewise.
    ExpectRelative(s.typeII[i] / s.mse, r("typeII_F", i), 1e-12, "F " + std::to_string(i),
                   (r("sse", 0) + r("typeII_ss", i)) / static_cast<double>(s.mse));
    EXPECT_NEAR(static_cast<double>(*FProbability(s.typeI[i] / s.mse, 1, fit.dfE)), r("typeI_p", i),
                2e-6);
    EXPECT_NEAR(static_cast<double>(*FProbability(s.typeII[i] / s.mse, 1, fit.dfE)),
                r("typeII_p", i), 2e-6);
  }
  ExpectRelative(fit.sse, r("sse", 0), 1e-12, "SSE");
  ExpectRelative(std::sqrt(s.mse), r("sigma", 0), 1e-12, "sigma");
  // ssres[0] is the residual sum of squares of the intercept alone, that is, the corrected total.
  ExpectRelative((fit.ssres[0] - fit.sse) / fit.ssres[0], r("r2", 0), 1e-12, "R2");
  ExpectRelative(fit.sumY / fit.n, r("mean", 0), 1e-14, "mean");
  ExpectRelative(fit.sumY2, r("uncorrected", 0), 1e-14, "sum y^2");
  ExpectRelative((fit.ssres[0] - fit.sse) / fit.rank / s.mse, r("F", 0), 1e-12, "F");
}

INSTANTIATE_TEST_SUITE_P(R, ReferenceFit, ::testing::Values("y", "y2"));

// The "Variável ... deve entrar/sair" lines of the selection report, as R's events.
std::vector<std::string> Events(const std::string& report) {
  std::vector<std::string> events;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    // getline cuts at LF only, so the CR of the report's CR LF endings is still there.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Variável ", 0) != 0) continue;
    const auto enter = line.find(" deve entrar");
    const auto leave = line.find(" deve sair");
    const auto end = enter != std::string::npos ? enter : leave;
    // "Variável analisada: y" passes the prefix test too; it has neither phrase and is dropped
    // here.
    if (end == std::string::npos) continue;
    const std::string name =
        line.substr(std::string("Variável ").size(), end - std::string("Variável ").size());
    events.push_back((enter != std::string::npos ? "enter " : "leave ") + name);
  }
  return events;
}

TEST(ReferenceSelection, StepsAndFinalModelsMatchTheFTestRule) {
  std::ifstream in(kData + "reference_selection.tsv");
  std::map<std::string, std::vector<std::string>> expected;  // method/resp -> events
  std::map<std::string, std::string> finals;
  std::string method, resp, what, term;
  while (std::getline(in, method, '\t') && std::getline(in, resp, '\t') &&
         std::getline(in, what, '\t') && std::getline(in, term)) {
    if (what == "final") {
      finals[method + "/" + resp] = term;
    } else {
      expected[method + "/" + resp].push_back(what + " " + term);
    }
  }
  // Three methods times two responses. Without this count, an unreadable reference would leave the
  // loop below with nothing to check.
  ASSERT_EQ(finals.size(), 6u);
  const Table table = LoadTableFile(kData + "regression_data.csv");
  for (const auto& [key, final] : finals) {
    const auto slash = key.find('/');
    SelectionRequest request;
    request.terms = {"x", "z", "w", "x^2", "x*z"};
    request.responses = {key.substr(slash + 1)};
    const std::string m = key.substr(0, slash);
    // The levels of make_reference.R.
    request.method = m == "backward"  ? SelectionMethod::kBackward
                     : m == "forward" ? SelectionMethod::kForward
                                      : SelectionMethod::kStepwise;
    request.stayText = "0.05";
    request.entryText = m == "stepwise" ? "0.15" : "0.05";
    Report report;
    const auto outcome = RunSelection(table, request, report);
    ASSERT_TRUE(outcome.ok) << key;
    // For a key with no recorded steps, operator[] supplies an empty list, so the report must then
    // hold no events.
    EXPECT_EQ(Events(report.Text()), expected[key]) << key;
    std::string got;
    // Joined with commas as in R's "final" lines, so the order of the terms is compared as well.
    for (const auto& t : outcome.finalModels.at(0)) got += (got.empty() ? "" : ",") + t;
    EXPECT_EQ(got, final) << key;
  }
}

}  // namespace
}  // namespace ondrel::regression
