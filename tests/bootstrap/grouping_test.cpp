#include <gtest/gtest.h>

#include "bootstrap/bootstrap_engine.h"

namespace ondrel::bootstrap {
namespace {

bool SameGroups(const std::vector<MeanGroup>& a, const std::vector<std::pair<int, int>>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (static_cast<int>(a[i].first) != b[i].first || static_cast<int>(a[i].last) != b[i].second)
      return false;
  }
  return true;
}

TEST(BootstrapGroupsTest, TukeyFormByHand) {
  // Means 1, 2, 3, 10 with DMS 1.5: from 1 the run reaches 2; from 2 it reaches 3
  // (not inside 1..2, recorded); 3 alone lies inside 2..3; 10 stands alone.
  EXPECT_TRUE(SameGroups(TukeyGroups({1, 2, 3, 10}, 1.5L), {{0, 1}, {1, 2}, {3, 3}}));
  // Everything within the DMS: one group, and the scan stops there.
  EXPECT_TRUE(SameGroups(TukeyGroups({1, 2, 3}, 5), {{0, 2}}));
  // Nothing within: one group per mean.
  EXPECT_TRUE(SameGroups(TukeyGroups({1, 2, 3}, 0.5L), {{0, 0}, {1, 1}, {2, 2}}));
}

TEST(BootstrapGroupsTest, SnkFormByHand) {
  // DMS of 2, 3 and 4 means: 1.2, 2.5, 5. Four means: 1 + 5 < 10. Three: 1..3 holds
  // (1 + 2.5 >= 3), 2..10 does not. Two: 1..2 and 2..3 lie inside 1..3; 3..10 fails.
  EXPECT_TRUE(SameGroups(SnkGroups({1, 2, 3, 10}, {1.2L, 2.5L, 5}), {{0, 2}, {3, 3}}));
  // Two groups of two overlapping nothing, ordered by their first mean.
  EXPECT_TRUE(SameGroups(SnkGroups({1, 1.5L, 9, 9.5L}, {1, 2, 3}), {{0, 1}, {2, 3}}));
}

TEST(BootstrapScottKnottTest, EqualSplitsTakeTheLaterPoint) {
  // Means 0, 1, 2: B0(1) = 0 + 9/2 - 3 = 1.5, B0(2) = 1/2 + 4 - 3 = 1.5; the later
  // split {0, 1} | {2} is taken, then {0} | {1}.
  const auto tree = SplitTree({0, 1, 2});
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].firstEnd, 1u);
  EXPECT_EQ(tree[0].secondStart, 2u);
  EXPECT_EQ(tree[0].l0, 2);
  EXPECT_EQ(tree[1].first, 0u);
  EXPECT_EQ(tree[1].last, 1u);
  EXPECT_EQ(tree[1].l0, 1);
}

TEST(BootstrapScottKnottTest, CuttingStopsAtTheFirstNodeAboveAlpha) {
  // Means 0, 1, 2, 3: B0 = -2/3, 4, 3 for splits after 1, 2, 3 means: {0,1}|{2,3},
  // then {0}|{1} and {2}|{3}, in that creation order.
  auto tree = SplitTree({0, 1, 2, 3});
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(tree[0].firstEnd, 1u);
  EXPECT_EQ(tree[1].last, 1u);
  EXPECT_EQ(tree[2].first, 2u);
  struct Case {
    Extended p0, p1, p2;
    std::vector<int> groups;
  };
  const Case cases[] = {
      {0.5L, 0.0L, 0.0L, {1, 1, 1, 1}},   // the root holds: its sub-nodes do not count
      {0.05L, 0.5L, 0.5L, {1, 1, 2, 2}},  // P = alpha splits
      {0.01L, 0.0L, 0.5L, {1, 2, 3, 3}},
      {0.01L, 0.0L, 0.0L, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    tree[0].p = c.p0;
    tree[1].p = c.p1;
    tree[2].p = c.p2;
    EXPECT_EQ(CutTree(tree, 4, 0.05L), c.groups);
  }
  // Two treatments: one partition, two groups or one.
  auto two = SplitTree({5, 8});
  ASSERT_EQ(two.size(), 1u);
  two[0].p = 0.2L;
  EXPECT_EQ(CutTree(two, 2, 0.05L), (std::vector<int>{1, 1}));
  two[0].p = 0.0L;
  EXPECT_EQ(CutTree(two, 2, 0.05L), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace ondrel::bootstrap
