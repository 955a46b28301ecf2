/*
 * Names a comparison's test and turns its groups of level indices into one label string per mean.
 * GroupLabels works over positions in m.order; GroupLabelsByLevel calls it and puts each label
 * back at its level's index.
 */
#include "publication/group_labels.h"

#include <algorithm>

#include "comparisons/mean_letters.h"

namespace ondrel::publication {

std::string TestName(std::uint8_t code) {
  switch (code) {
    case anova::kTukey:
      return "Tukey";
    case anova::kSnk:
      return "SNK";
    case anova::kBonferroni:
      return "Bonferroni";
    case anova::kLsd:
      return "LSD";
    case anova::kScottKnott:
      return "Scott-Knott";
    case anova::kWallerDuncan:
      return "Waller-Duncan";
    case anova::kDuncan:
      return "Duncan";
    case anova::kScheffe:
      return "Scheffé";
    case anova::kDunnett:
      return "Dunnett";
    default:
      return "Teste";
  }
}

std::vector<std::string> GroupLabels(const anova::LevelMeans& m, anova::LetterStyle style) {
  // Inverts m.order: with order {2, 0, 1}, level 2 gets position 0, level 0 position 1 and level 1
  // position 2.
  std::vector<std::size_t> positionOf(m.means.size(), 0);
  for (std::size_t p = 0; p < m.order.size(); ++p) positionOf[m.order[p]] = p;
  std::vector<std::vector<std::size_t>> sets;
  for (const auto& members : m.groups) {
    std::vector<std::size_t> set;
    for (const std::size_t level : members) set.push_back(positionOf[level]);
    std::sort(set.begin(), set.end());
    if (!set.empty()) sets.push_back(std::move(set));
  }
  if (style != anova::LetterStyle::kNumbered) {
    return comparisons::LettersOfSets(sets, m.order.size(), style);
  }
  std::vector<std::string> out(m.order.size());
  for (std::size_t g = 0; g < sets.size(); ++g) {
    for (const std::size_t p : sets[g]) {
      // A mean in the first and third sets reads "a1 a3"; the space goes in only after an earlier
      // label.
      if (!out[p].empty()) out[p] += ' ';
      out[p] += "a" + std::to_string(g + 1);
    }
  }
  return out;
}

std::vector<std::string> GroupLabelsByLevel(const anova::LevelMeans& m, anova::LetterStyle style) {
  std::vector<std::string> out(m.means.size());
  // The vector returned here still has one entry per mean, so a caller can index it by level
  // either way.
  if (m.order.size() != m.means.size()) return out;
  const std::vector<std::string> labels = GroupLabels(m, style);
  for (std::size_t p = 0; p < m.order.size(); ++p) out[m.order[p]] = labels[p];
  return out;
}

}  // namespace ondrel::publication
