// The groups of levels that a comparison does not tell apart (Piepho's insert-absorb).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "core/pairwise_groups.h"

namespace ondrel::nonparametric {
namespace {

using Groups = std::vector<std::vector<std::size_t>>;

Groups Of(std::size_t k, const std::set<std::pair<std::size_t, std::size_t>>& pairs,
          std::size_t maxGroups = 1000) {
  std::vector<std::size_t> order(k);
  for (std::size_t i = 0; i < k; ++i) order[i] = i;
  const auto g = GroupsOfLevels(
      order,
      [&](std::size_t a, std::size_t b) {
        return pairs.count({std::min(a, b), std::max(a, b)}) > 0;
      },
      maxGroups);
  return g ? *g : Groups{};
}

TEST(RankGroupsTest, CasesWorkedByHand) {
  struct Case {
    const char* what;
    std::size_t k;
    std::set<std::pair<std::size_t, std::size_t>> significant;
    Groups groups;
  };
  const Case cases[] = {
      {"nothing differs", 3, {}, {{0, 1, 2}}},
      {"everything differs", 3, {{0, 1}, {0, 2}, {1, 2}}, {{0}, {1}, {2}}},
      {"overlapping runs", 4, {{0, 2}, {0, 3}, {1, 3}}, {{0, 1}, {1, 2}, {2, 3}}},
      {"extremes only", 3, {{0, 2}}, {{0, 1}, {1, 2}}},
      // Unequal replication can make the middle pair differ while the outer ones do
      // not: runs of sorted means cannot show it, the groups can.
      {"middle pair", 4, {{1, 2}}, {{0, 1, 3}, {0, 2, 3}}},
      {"one level", 1, {}, {{0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(c.k, c.significant), c.groups) << c.what;
}

// Over random significance patterns: two levels share a group exactly when they do
// not differ, and no group lies inside another.
TEST(RankGroupsTest, SharingMatchesEveryPair) {
  std::mt19937 gen(11);
  for (int round = 0; round < 200; ++round) {
    const std::size_t k = 2 + gen() % 9;
    std::set<std::pair<std::size_t, std::size_t>> sig;
    for (std::size_t i = 0; i < k; ++i) {
      for (std::size_t j = i + 1; j < k; ++j) {
        if (gen() % 3 == 0) sig.insert({i, j});
      }
    }
    const Groups groups = Of(k, sig);
    ASSERT_FALSE(groups.empty());
    for (std::size_t i = 0; i < k; ++i) {
      for (std::size_t j = i + 1; j < k; ++j) {
        bool share = false;
        for (const auto& g : groups) {
          share = share || (std::count(g.begin(), g.end(), i) && std::count(g.begin(), g.end(), j));
        }
        EXPECT_EQ(share, sig.count({i, j}) == 0) << "round " << round;
      }
    }
    for (std::size_t a = 0; a < groups.size(); ++a) {
      for (std::size_t b = 0; b < groups.size(); ++b) {
        if (a == b) continue;
        EXPECT_FALSE(
            std::includes(groups[b].begin(), groups[b].end(), groups[a].begin(), groups[a].end()))
            << "round " << round;
      }
    }
  }
}

TEST(RankGroupsTest, TooManyGroupsGiveNone) {
  // A perfect matching of differences among 2m levels has 2^m maximal groups.
  std::set<std::pair<std::size_t, std::size_t>> sig;
  for (std::size_t i = 0; i < 12; i += 2) sig.insert({i, i + 1});
  std::vector<std::size_t> order(12);
  for (std::size_t i = 0; i < 12; ++i) order[i] = i;
  const auto significant = [&](std::size_t a, std::size_t b) {
    return sig.count({std::min(a, b), std::max(a, b)}) > 0;
  };
  EXPECT_FALSE(GroupsOfLevels(order, significant, 63));
  const auto all = GroupsOfLevels(order, significant, 64);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 64U);
}

}  // namespace
}  // namespace ondrel::nonparametric
