// Past their limits the parts of the report that grow with the square of the
// treatments (all pairs) or with the tree's depth times B (Scott-Knott's partitions)
// are left out with a note that says how to get them; below them nothing changes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bootstrap/bootstrap_engine.h"
#include "bootstrap/bootstrap_report.h"
#include "bootstrap_test_support.h"

namespace ondrel::bootstrap {
namespace {

// k treatments of three observations each, means one apart.
Table Treatments(int k) {
  std::vector<std::string> names;
  std::vector<double> y;
  std::mt19937_64 gen(5);
  std::normal_distribution<double> noise(0, 1);
  for (int t = 0; t < k; ++t) {
    for (int r = 0; r < 3; ++r) {
      names.push_back("t" + std::to_string(t));
      y.push_back(t + noise(gen));
    }
  }
  return test::ClassTable(names, y);
}

BootstrapRequest Request(Method method, std::size_t pairLimit) {
  BootstrapRequest r;
  r.fileName = "t.fdt";
  r.classColumn = 0;
  r.responseColumns = {1};
  r.method = method;
  r.samples = 40;
  r.seed = 3;
  r.pairLevelLimit = pairLimit;
  return r;
}

TEST(BootstrapSizeLimits, PairsPastTheLimitAreLeftOutWithANote) {
  const Table table = Treatments(12);
  for (const Method m : {Method::Tukey, Method::Snk}) {
    const BootstrapRequest within = Request(m, 12);
    const BootstrapResult all = RunBootstrap(table, within);
    ASSERT_TRUE(all.responses[0].pairs.has_value());
    EXPECT_FALSE(all.responses[0].pairs->pairsLeftOut);
    EXPECT_EQ(all.responses[0].pairs->corrected.size(), 66u);

    const BootstrapRequest past = Request(m, 11);
    const BootstrapResult some = RunBootstrap(table, past);
    const AllPairsResult& pr = *some.responses[0].pairs;
    EXPECT_TRUE(pr.pairsLeftOut);
    EXPECT_TRUE(pr.corrected.empty());
    EXPECT_TRUE(pr.snkDms.empty());
    const std::string report = WriteBootstrapReport(past, some);
    EXPECT_NE(report.find("12 tratamentos dão 66 pares"), std::string::npos) << report;
    EXPECT_NE(report.find("--no-size-limits"), std::string::npos);
    EXPECT_EQ(report.find("P-c  "), std::string::npos);
    if (m == Method::Tukey) {
      // The largest difference of each sample is the same statistic with or without
      // the pairs: same quantile, critical difference and groups.
      EXPECT_EQ(pr.q, all.responses[0].pairs->q);
      EXPECT_EQ(pr.dms, all.responses[0].pairs->dms);
      EXPECT_EQ(pr.groups, all.responses[0].pairs->groups);
      EXPECT_NE(report.find("Bootstrap DMS:"), std::string::npos);
    }
    // F's bootstrap probability does not depend on the pairs.
    EXPECT_EQ(some.responses[0].bootstrapP, all.responses[0].bootstrapP);
  }
}

TEST(BootstrapSizeLimits, ScottKnottPartitionsPastTheLimitAreLeftOut) {
  const Table table = Treatments(12);
  BootstrapRequest request = Request(Method::ScottKnott, 0);
  const BootstrapResult full = RunBootstrap(table, request);
  const ScottKnottResult& sk = *full.responses[0].scottKnott;
  EXPECT_FALSE(sk.partitionsLeftOut);
  ASSERT_GT(sk.resampledValues, 0u);
  request.maxResampledValues = sk.resampledValues - 1;
  const BootstrapResult cut = RunBootstrap(table, request);
  EXPECT_TRUE(cut.responses[0].scottKnott->partitionsLeftOut);
  EXPECT_TRUE(cut.responses[0].scottKnott->partitions.empty());
  EXPECT_EQ(cut.responses[0].bootstrapP, full.responses[0].bootstrapP);
  const std::string report = WriteBootstrapReport(request, cut);
  EXPECT_NE(report.find("O agrupamento foi omitido"), std::string::npos) << report;
}

}  // namespace
}  // namespace ondrel::bootstrap
