// Under the hypothesis of equal treatments, bootstrap probabilities must be close to
// uniform on (0, 1). Many small data sets drawn from one distribution are analysed
// with fixed seeds, and the Kolmogorov-Smirnov distance of their probabilities from
// the uniform distribution is compared with the 0.001 critical value
// 1.95 / sqrt(n) (the asymptotic Kolmogorov quantile K(0.999) = 1.9495). The same
// check is shown to reject a resampler biased on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "bootstrap/bootstrap_engine.h"
#include "bootstrap/treatment_data.h"
#include "bootstrap_test_support.h"

namespace ondrel::bootstrap {
namespace {

constexpr int kReplications = 300;
constexpr long kSamples = 199;
const double kCritical = 1.95 / std::sqrt(static_cast<double>(kReplications));

double KsDistanceFromUniform(std::vector<double> p) {
  std::sort(p.begin(), p.end());
  const double n = static_cast<double>(p.size());
  double d = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    d = std::max(d, static_cast<double>(i + 1) / n - p[i]);
    d = std::max(d, p[i] - static_cast<double>(i) / n);
  }
  return d;
}

Table NullTable(int replication) {
  std::mt19937_64 gen(1000 + static_cast<std::uint64_t>(replication));
  std::normal_distribution<double> noise(50, 4);
  std::vector<std::string> names;
  std::vector<double> y;
  for (const char* t : {"A", "B", "C"}) {
    for (int r = 0; r < 8; ++r) {
      names.emplace_back(t);
      y.push_back(noise(gen));
    }
  }
  return test::ClassTable(names, y);
}

BootstrapRequest Request(Method m, int replication) {
  BootstrapRequest r;
  r.responseColumns = {1};
  r.method = m;
  r.controlText = "A";
  r.samples = kSamples;
  r.seed = 77 + static_cast<std::uint64_t>(replication);
  return r;
}

TEST(BootstrapNullHypothesisTest, ProbabilitiesAreUniform) {
  std::vector<double> fP, rangeP, controlP;
  for (int rep = 0; rep < kReplications; ++rep) {
    const Table t = NullTable(rep);
    const auto tukey = RunBootstrap(t, Request(Method::Tukey, rep));
    const auto& r = tukey.responses.at(0);
    fP.push_back(static_cast<double>(r.bootstrapP));
    // The adjusted probability of the extreme pair is the test of the range.
    rangeP.push_back(static_cast<double>(r.pairs->adjusted[PairIndex(0, 2)]));
    const auto control = RunBootstrap(t, Request(Method::Control, rep));
    // B against the control A, a pair fixed before looking at the data.
    controlP.push_back(static_cast<double>(control.responses.at(0).control->corrected[1]));
  }
  EXPECT_LT(KsDistanceFromUniform(fP), kCritical);
  EXPECT_LT(KsDistanceFromUniform(rangeP), kCritical);
  EXPECT_LT(KsDistanceFromUniform(controlP), kCritical);
}

// A resampler that draws each treatment from its own observations only: samples
// then keep the differences of the data, and F* gathers around the data's F.
Extended BiasedFProbability(const GroupedResponse& g, std::uint64_t seed) {
  const Extended f = AnalyseData(g).f;
  GroupedResponse s = g;
  long reached = 0;
  for (long t = 0; t < kSamples; ++t) {
    SampleStream stream(seed, static_cast<std::uint64_t>(t));
    for (std::size_t i = 0; i < g.Groups(); ++i) {
      for (std::uint32_t p = 0; p < g.count[i]; ++p) {
        s.values[g.start[i] + p] = g.values[g.start[i] + stream.Below(g.count[i])];
      }
    }
    if (AnalyseData(s).f >= f) ++reached;
  }
  return static_cast<Extended>(reached) / kSamples;
}

TEST(BootstrapNullHypothesisTest, TheCheckRejectsABiasedResampler) {
  std::vector<double> p;
  for (int rep = 0; rep < kReplications; ++rep) {
    const Table t = NullTable(rep);
    const GroupedResponse g = GroupResponse(t, 1, ListTreatments(t, 0, 6));
    p.push_back(static_cast<double>(BiasedFProbability(g, 77 + static_cast<std::uint64_t>(rep))));
  }
  EXPECT_GT(KsDistanceFromUniform(p), kCritical);
}

}  // namespace
}  // namespace ondrel::bootstrap
