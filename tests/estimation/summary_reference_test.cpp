// Estimation and tests from typed statistics against R: summary_reference.csv was
// made once by tests/data/estimation/make_reference.R (qt, qchisq, binom.test,
// t.test with var.equal both ways, var.test, prop.test, and the published interval
// formulas evaluated by R). Each expected line must appear in the report, in order.
#include <gtest/gtest.h>

#include <string>

#include "calculators/csv_rows.h"
#include "core/report.h"
#include "core/scripted_prompter.h"
#include "estimation/hypothesis_tests.h"
#include "estimation/summary_estimation.h"

namespace ondrel::estimation {
namespace {

using test::CsvRow;

// The static is filled on the first call and shared by every later one, so the file is read once
// per test process and the returned reference stays valid.
const std::vector<CsvRow>& Reference() {
  static const std::vector<CsvRow> rows =
      test::ReadCsv(std::string(ONDREL_TEST_DATA) + "/estimation/summary_reference.csv");
  return rows;
}

// Any word not listed here means the difference of means, so a new parameter in the CSV needs its
// own line.
Parameter ParameterOf(const std::string& p) {
  if (p == "mean") return Parameter::Mean;
  if (p == "proportion") return Parameter::Proportion;
  if (p == "variance") return Parameter::Variance;
  if (p == "sd") return Parameter::StandardDeviation;
  if (p == "cv") return Parameter::CoefficientOfVariation;
  return Parameter::MeanDifference;
}

// Runs one row and returns its report. Fields are positional, separated by semicolons; missing
// ones stay empty and surplus ones are dropped. The h0 column is read only for rows whose kind is
// not "estimate".
std::string RunRow(const CsvRow& r) {
  const std::vector<std::string> fields = test::Split(r.at("fields"), ';');
  Report out;
  ScriptedPrompter prompter;
  if (r.at("kind") == "estimate") {
    ValueFields f;
    for (std::size_t i = 0; i < fields.size() && i < f.size(); ++i) f[i] = fields[i];
    EXPECT_TRUE(RunEstimation(ParameterOf(r.at("parameter")), f, out, prompter)) << r.at("id");
  } else {
    TestFields f;
    for (std::size_t i = 0; i < fields.size() && i < f.values.size(); ++i) f.values[i] = fields[i];
    f.h0 = r.at("h0");
    EXPECT_TRUE(RunTest(ParameterOf(r.at("parameter")), f, out, prompter)) << r.at("id");
  }
  // Refusals speak through the prompter, so a row with valid input must leave it silent.
  EXPECT_TRUE(prompter.Messages().empty()) << r.at("id");
  return out.Text();
}

// Every row whose id starts with prefix.
void CheckRows(const std::string& prefix) {
  ASSERT_FALSE(Reference().empty()) << "summary_reference.csv not found";
  int checked = 0;
  for (const CsvRow& r : Reference()) {
    // Looking only at position 0 makes this a starts-with test: "mean-" does not pick up ids that
    // begin with "test-mean-".
    if (r.at("id").rfind(prefix, 0) != 0) continue;
    ++checked;
    const std::string report = RunRow(r);
    std::size_t at = 0;
    for (const std::string& line : test::Split(r.at("lines"), '~')) {
      const std::size_t found = report.find(line + "\r\n", at);
      EXPECT_NE(found, std::string::npos) << r.at("id") << ": missing line\n"
                                          << line << "\nin\n"
                                          << report;
      // The next search starts after this line, which enforces the order and makes a repeated line
      // appear twice. After a miss the position stays put, so the remaining lines are still
      // checked.
      if (found != std::string::npos) at = found + line.size();
    }
  }
  // Without this, a prefix that matches no row would pass without testing anything.
  EXPECT_GT(checked, 0);
}

TEST(EstimationReference, MeanInterval) {
  CheckRows("mean-");
}
TEST(EstimationReference, VarianceInterval) {
  CheckRows("variance-");
}
TEST(EstimationReference, StandardDeviationInterval) {
  CheckRows("sd-");
}
TEST(EstimationReference, CoefficientOfVariationInterval) {
  CheckRows("cv-");
}
TEST(EstimationReference, ProportionIntervals) {
  CheckRows("proportion-");
}
TEST(EstimationReference, DifferenceOfMeans) {
  CheckRows("difference-");
}
// The prefix only selects rows; whether RunTest or RunEstimation is called depends on each row's
// kind column.
TEST(TestReference, Mean) {
  CheckRows("test-mean-");
}
TEST(TestReference, Proportion) {
  CheckRows("test-proportion-");
}
TEST(TestReference, Variance) {
  CheckRows("test-variance-");
}
TEST(TestReference, DifferenceOfMeans) {
  CheckRows("test-difference-");
}

}  // namespace
}  // namespace ondrel::estimation
