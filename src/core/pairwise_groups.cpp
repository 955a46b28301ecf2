#include "core/pairwise_groups.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace ondrel {
namespace {

// A group as a bit set over positions.
using Bits = std::vector<std::uint64_t>;

bool Has(const Bits& b, std::size_t p) {
  return ((b[p / 64] >> (p % 64)) & 1U) != 0;
}
void Clear(Bits& b, std::size_t p) {
  b[p / 64] &= ~(std::uint64_t{1} << (p % 64));
}
bool SubsetOf(const Bits& a, const Bits& b) {
  for (std::size_t w = 0; w < a.size(); ++w) {
    if ((a[w] & ~b[w]) != 0) return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::vector<std::size_t>>> GroupsOfLevels(
    const std::vector<std::size_t>& order, const SignificantPair& significant,
    std::size_t maxGroups) {
  const std::size_t k = order.size();
  std::vector<std::vector<std::size_t>> result;
  if (k == 0) return result;
  std::vector<char> differ(k * k, 0);  // by positions, upper triangle
  for (std::size_t p = 0; p < k; ++p) {
    for (std::size_t q = p + 1; q < k; ++q)
      differ[p * k + q] = significant(order[p], order[q]) ? 1 : 0;
  }

  // Where every level differs from all beyond its reach and from none within it, and
  // the reach never moves back, the groups are the runs [p, reach(p)] that reach
  // further than the run before (as with one critical difference for every pair):
  // found in one pass instead of Piepho's, whose cost grows with pairs times groups.
  std::vector<std::size_t> reach(k);
  bool runs = true;
  for (std::size_t p = 0; p < k && runs; ++p) {
    std::size_t r = p;
    while (r + 1 < k && differ[p * k + r + 1] == 0) ++r;
    for (std::size_t q = r + 1; q < k && runs; ++q) runs = differ[p * k + q] != 0;
    reach[p] = r;
    runs = runs && (p == 0 || r >= reach[p - 1]);
  }
  if (runs) {
    for (std::size_t p = 0; p < k; ++p) {
      if (p > 0 && reach[p] == reach[p - 1]) continue;
      std::vector<std::size_t> run(reach[p] - p + 1);
      std::iota(run.begin(), run.end(), p);
      result.push_back(std::move(run));
    }
    if (result.size() > maxGroups) return std::nullopt;
    return result;
  }

  const std::size_t words = (k + 63) / 64;
  Bits all(words, 0);
  for (std::size_t p = 0; p < k; ++p) all[p / 64] |= std::uint64_t{1} << (p % 64);
  std::vector<Bits> groups{all};
  for (std::size_t p = 0; p < k; ++p) {
    for (std::size_t q = p + 1; q < k; ++q) {
      if (differ[p * k + q] == 0) continue;
      // Insert: split every group holding both.
      std::vector<Bits> kept, added;
      for (Bits& g : groups) {
        if (Has(g, p) && Has(g, q)) {
          Bits withoutQ = g;
          Clear(withoutQ, q);
          Clear(g, p);
          added.push_back(std::move(withoutQ));
          added.push_back(std::move(g));
        } else {
          kept.push_back(std::move(g));
        }
      }
      // Absorb: a new group inside any other group is dropped. The kept groups were
      // already maximal among themselves, and none lies inside a new one, which is a
      // part of a group that held both p and q.
      groups = std::move(kept);
      const std::size_t keptCount = groups.size();
      std::vector<char> inside(added.size(), 0);
      for (std::size_t a = 0; a < added.size(); ++a) {
        for (std::size_t g = 0; g < keptCount && !inside[a]; ++g) {
          inside[a] = SubsetOf(added[a], groups[g]);
        }
        for (std::size_t b = 0; b < added.size() && !inside[a]; ++b) {
          if (b == a) continue;
          // Of two equal new groups the first stays.
          inside[a] = SubsetOf(added[a], added[b]) && (!SubsetOf(added[b], added[a]) || b < a);
        }
      }
      for (std::size_t a = 0; a < added.size(); ++a) {
        if (!inside[a]) groups.push_back(std::move(added[a]));
      }
      if (groups.size() > maxGroups) return std::nullopt;
    }
  }
  for (const Bits& g : groups) {
    std::vector<std::size_t> positions;
    for (std::size_t p = 0; p < k; ++p) {
      if (Has(g, p)) positions.push_back(p);
    }
    result.push_back(std::move(positions));
  }
  std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
    if (a.front() != b.front()) return a.front() < b.front();
    if (a.back() != b.back()) return a.back() < b.back();
    return a < b;
  });
  return result;
}

}  // namespace ondrel
