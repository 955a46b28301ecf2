#pragma once

// Tests of a hypothesised value from summary statistics typed by the user.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/prompter.h"
#include "core/report.h"
#include "estimation/estimation_types.h"
#include "estimation/summary_estimation.h"

namespace ondrel::estimation {

// The values dialog's fields P1 .. P7 and the hypothesised value (Ed_Hip), as typed.
struct TestFields {
  std::array<std::string, 7> values;
  std::string h0;
};

// Mean, Proportion, Variance or MeanDifference.
std::vector<FieldSetup> TestFieldSetup(Parameter p);
std::string TestTitle(Parameter p);
// The caption of the hypothesised value's label.
std::string HypothesisLabel(Parameter p);

// "Calcular": refuses bad input with one message (nothing written), else appends
// the test's report to out.
bool RunTest(Parameter p, const TestFields& fields, Report& out, Prompter& prompter);

struct MeanTest {
  Extended tc = 0;
  Extended P = 0;
};
MeanTest TestMean(Extended mean, int n, Extended variance, Extended h0);

struct ProportionTest {
  Extended zc = 0;
  Extended P = 0;
};
ProportionTest TestProportion(int y, int n, Extended p0);

struct VarianceTest {
  Extended X2c = 0;
  Extended L = 0;
  Extended U = 0;
};
VarianceTest TestVariance(Extended variance, int n, Extended alpha, Extended sigma0);

struct DifferenceTest {
  VarianceRatioTest F;
  Extended pooledVariance = 0;
  long long df = 0;
  Extended tc = 0;
  Extended P = 0;
  Extended nu = 0;  // raised to 1 when below 1
  Extended tcWelch = 0;
  Extended PWelch = 0;
};
DifferenceTest TestDifference(const TwoSamples& s, Extended d0);

// What a test computed, with the level and the hypothesised value it read: the one
// member of its parameter is set.
struct HypothesisTestResult {
  Parameter parameter = Parameter::Mean;
  Extended alpha = 0.05L;
  Extended h0 = 0;
  std::optional<MeanTest> mean;
  std::optional<ProportionTest> proportion;
  std::optional<VarianceTest> variance;
  std::optional<DifferenceTest> difference;
};
// RunTest, and what it computed in `result` (untouched when it refused).
bool RunTest(Parameter p, const TestFields& fields, Report& out, Prompter& prompter,
             HypothesisTestResult& result);

}  // namespace ondrel::estimation
