// Model lines stored with a plan for the analysis of variance.
#include <gtest/gtest.h>

#include "designs/design_model.h"
#include "designs/design_test_support.h"

namespace ondrel::designs {
namespace {

using test::BlockRequest;
using Lines = std::vector<std::string>;

// Compares the model lines built from a request with lists worked out by hand, where order counts.
// Blocks come first, then the plot factors with their interactions. In a split plot the "erro="
// line follows, closing the whole-plot part, and the terms involving subplot factors come after
// it. The whole-plot error is Blocos*A in blocks and replications nested in the plot-factor
// combinations otherwise. An empty list stands for a design that gets no model.
TEST(DesignModel, LinesOfEachLayout) {
  // Written by hand from the usual analyses of these designs.
  EXPECT_EQ(BlockDesignModel(BlockRequest(BlockLayout::Completely, 4, {{"TRAT", 3}})),
            (Lines{"TRAT"}));
  EXPECT_EQ(BlockDesignModel(BlockRequest(BlockLayout::Blocks, 4, {{"A", 3}, {"B", 2}})),
            (Lines{"Blocos", "A", "B", "A*B"}));
  EXPECT_EQ(
      BlockDesignModel(BlockRequest(BlockLayout::Completely, 2, {{"A", 2}, {"B", 2}, {"C", 2}})),
      (Lines{"A", "B", "C", "A*B", "A*C", "B*C", "A*B*C"}));
  EXPECT_EQ(BlockDesignModel(BlockRequest(BlockLayout::Blocks, 3, {{"A", 3}}, {{"B", 2}})),
            (Lines{"Blocos", "A", "erro=Blocos*A", "B", "A*B"}));
  EXPECT_EQ(
      BlockDesignModel(BlockRequest(BlockLayout::Completely, 3, {{"A", 2}, {"B", 2}}, {{"C", 2}})),
      (Lines{"A", "B", "A*B", "erro=Repetições(A*B)", "C", "A*C", "B*C", "A*B*C"}));
  EXPECT_EQ(
      BlockDesignModel(BlockRequest(BlockLayout::Blocks, 3, {{"A", 3}}, {{"B", 2}, {"C", 2}})),
      (Lines{"Blocos", "A", "erro=Blocos*A", "B", "C", "A*B", "A*C", "B*C", "A*B*C"}));
  // Its whole-plot error would need three block interactions.
  EXPECT_TRUE(
      BlockDesignModel(BlockRequest(BlockLayout::Blocks, 3, {{"A", 2}, {"B", 2}}, {{"C", 2}}))
          .empty());
}

TEST(DesignModel, SevenFactorsGiveEveryTerm) {
  std::vector<FactorSpec> f;
  // Seven factors named A to G, the most a plan may have.
  for (char c = 'A'; c <= 'G'; ++c) f.push_back({std::string(1, c), 2});
  const auto lines = BlockDesignModel(BlockRequest(BlockLayout::Completely, 2, f));
  EXPECT_EQ(lines.size(), 127u);  // 2^7 - 1 subsets
  // Terms are ordered by how many factors they join, so the seven-way interaction closes the list.
  EXPECT_EQ(lines.back(), "A*B*C*D*E*F*G");
}

}  // namespace
}  // namespace ondrel::designs
