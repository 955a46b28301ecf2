// Accuracy on the NIST StRD linear regression sets: log relative error of every
// estimate, its standard error and the residual standard deviation against the
// certified values (tests/data/reference/nist/regression).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "regression/least_squares.h"
#include "regression/nist_support.h"

namespace ondrel::regression {
namespace {

struct NistCase {
  const char* name;
  int degree;  // polynomial in x; 0 = Longley's six columns
  double minimumLre;
};

std::vector<ModelTerm> TermsFor(const NistCase& c, const Table& t) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < t.ColumnCount(); ++i) names.push_back(t.Name(i));
  std::vector<std::string> texts;
  if (c.degree == 0) {
    for (int i = 1; i <= 6; ++i) texts.push_back("x" + std::to_string(i));
  } else {
    texts.push_back("x");
    for (int d = 2; d <= c.degree; ++d) texts.push_back("x^" + std::to_string(d));
  }
  std::vector<ModelTerm> terms;
  for (const auto& s : texts) {
    auto parsed = ParseTerm(s, names);
    EXPECT_TRUE(parsed.ok) << s;
    terms.push_back({s, std::move(parsed.expression)});
  }
  return terms;
}

class NistAccuracy : public ::testing::TestWithParam<NistCase> {};

TEST_P(NistAccuracy, EstimatesStandardErrorsAndResidualSd) {
  const NistCase c = GetParam();
  const auto set =
      testing::ReadNist(std::string(ONDREL_REFERENCE) + "/nist/regression/" + c.name + ".dat");
  ASSERT_FALSE(set.estimate.empty());
  const auto terms = TermsFor(c, set.table);
  ASSERT_EQ(terms.size() + 1, set.estimate.size());
  const auto factor = BuildFactor(set.table, terms, 0);
  ASSERT_TRUE(factor.ok) << factor.message;
  std::vector<std::size_t> all(terms.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  const Fit fit = FitSubset(factor.factor, all);
  ASSERT_EQ(fit.rank, static_cast<int>(terms.size())) << "a genuine term taken as singular";
  const long double mse = fit.sse / fit.dfE;
  double worst = 99, worstB = 99, worstSe = 99;
  for (std::size_t i = 0; i < set.estimate.size(); ++i) {
    const long double se = std::sqrt(fit.Inverse(i, i) * mse);
    const double lb = testing::Lre(fit.b[i], set.estimate[i]);
    const double ls = testing::Lre(se, set.stdError[i]);
    worst = std::min({worst, lb, ls});
    worstB = std::min(worstB, lb);
    worstSe = std::min(worstSe, ls);
    EXPECT_GE(lb, c.minimumLre) << "b" << i;
    EXPECT_GE(ls, c.minimumLre) << "se" << i;
  }
  const double lr = testing::Lre(std::sqrt(mse), set.residualSd);
  EXPECT_GE(lr, c.minimumLre) << "residual sd";
  worst = std::min(worst, lr);
  std::printf("%s: lowest LRE %.1f (estimates %.1f, standard errors %.1f, residual sd %.1f)\n",
              c.name, worst, worstB, worstSe, lr);

  // The cross-product route of large tables keeps its factor only when it loses no
  // digits that matter: the same goal holds, or the table is read again by reflections
  // (Filip, whose tenth power keeps 4e-15 of its sum of squares).
  const auto viaCrossProducts = BuildFactor(set.table, terms, 0, FactorRoute::kCrossProductsFirst);
  ASSERT_TRUE(viaCrossProducts.ok);
  if (std::string(c.name) == "Filip") {
    EXPECT_FALSE(viaCrossProducts.factor.fromCrossProducts);
  }
  std::printf("%s: cross-products %s\n", c.name,
              viaCrossProducts.factor.fromCrossProducts ? "kept" : "refused, reflections used");
  const Fit cp = FitSubset(viaCrossProducts.factor, all);
  for (std::size_t i = 0; i < set.estimate.size(); ++i) {
    EXPECT_GE(testing::Lre(cp.b[i], set.estimate[i]), c.minimumLre) << "b" << i;
    EXPECT_GE(testing::Lre(std::sqrt(cp.Inverse(i, i) * cp.sse / cp.dfE), set.stdError[i]),
              c.minimumLre)
        << "se" << i;
  }
}

// Goals: 9 digits on the easier sets, 7 on Wampler5 (NIST's hardest but Filip).
INSTANTIATE_TEST_SUITE_P(Nist, NistAccuracy,
                         ::testing::Values(NistCase{"Norris", 1, 9}, NistCase{"Pontius", 2, 9},
                                           NistCase{"Longley", 0, 9}, NistCase{"Wampler1", 5, 9},
                                           NistCase{"Wampler2", 5, 9}, NistCase{"Wampler3", 5, 9},
                                           NistCase{"Wampler4", 5, 9}, NistCase{"Wampler5", 5, 7},
                                           NistCase{"Filip", 10, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ondrel::regression
