/*
 * Ranks the treatments within each block and tests whether their rank sums differ more than chance
 * would allow. Records are first renumbered to the treatments and blocks in use, then placed in a
 * block-by-treatment table that must end up with one record per cell. Each row of the table is
 * ranked on its own, adding to the rank sums and the tie total. The chi-square and F statistics
 * and the pairwise comparison all derive from those two quantities. Each refusal fills the message
 * and returns before any result is built or handed out.
 */
#include "nonparametric/friedman.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <numeric>

#include "nonparametric/nonparametric_messages.h"
#include "nonparametric/rank_comparison.h"
#include "nonparametric/ranks.h"
#include "numerics/f_distribution.h"

namespace ondrel::nonparametric {

std::string MissingTreatmentMessage(const std::string& block, const std::string& treatment) {
  return "O bloco " + block + " não tem registro do tratamento " + treatment +
         ".\rO teste de Friedman exige blocos completos, com um registro de cada tratamento "
         "(registros com a resposta vazia ficam de fora).";
}

std::string RepeatedTreatmentMessage(const std::string& block, const std::string& treatment) {
  return "O bloco " + block + " tem mais de um registro do tratamento " + treatment +
         ".\rO teste de Friedman exige um só registro de cada tratamento em cada bloco.";
}

std::optional<FriedmanResult> Friedman(const std::vector<double>& values,
                                       const std::vector<std::int32_t>& treatment,
                                       const std::vector<std::int32_t>& block,
                                       const LevelCoding& treatments, const LevelCoding& blocks,
                                       Extended alpha, std::string& refusal) {
  const std::size_t n = values.size();
  if (n == 0) {
    refusal = kNoBlockRecordsMessage;
    return std::nullopt;
  }
  // Only the treatments and blocks that have records take part; a treatment with none
  // is absent from every block alike.
  const auto compact = [](const std::vector<std::int32_t>& code, std::size_t size,
                          std::vector<std::int32_t>& newCode) {
    // Renumbers the codes in use as 0, 1, 2... in their old order and returns how many there are.
    // With four levels and records only for codes 0 and 3, newCode is 0, -1, -1, 1 and the result
    // is 2. Codes must lie below size, as they index seen directly.
    std::vector<char> seen(size, 0);
    for (const std::int32_t c : code) seen[static_cast<std::size_t>(c)] = 1;
    newCode.assign(size, -1);
    std::int32_t next = 0;
    for (std::size_t c = 0; c < size; ++c) {
      if (seen[c] != 0) newCode[c] = next++;
    }
    return static_cast<std::size_t>(next);
  };
  std::vector<std::int32_t> treatmentCode, blockCode;
  const std::size_t k = compact(treatment, treatments.Count(), treatmentCode);
  const std::size_t b = compact(block, blocks.Count(), blockCode);
  // The inverse maps, from compact code back to the caller's code, needed to look up names for
  // messages and results.
  std::vector<std::size_t> treatmentOf(k), blockOf(b);
  for (std::size_t c = 0; c < treatments.Count(); ++c) {
    if (treatmentCode[c] >= 0) treatmentOf[static_cast<std::size_t>(treatmentCode[c])] = c;
  }
  for (std::size_t c = 0; c < blocks.Count(); ++c) {
    if (blockCode[c] >= 0) blockOf[static_cast<std::size_t>(blockCode[c])] = c;
  }
  // Checked after the renumbering, so levels without records do not count towards the two
  // required.
  if (k < 2) {
    refusal = kOneLevelMessage;
    return std::nullopt;
  }
  if (b < 2) {
    refusal = kOneBlockMessage;
    return std::nullopt;
  }

  // Fewer records than cells leave some block short of a treatment. Found without the
  // b x k table of cells, which a column of a million distinct blocks would make
  // billions of cells long.
  if (static_cast<double>(b) * static_cast<double>(k) > static_cast<double>(n)) {
    // Counting records per block needs only b entries, and the product in the test above is taken
    // in double so that it cannot wrap.
    std::vector<std::size_t> perBlock(b, 0);
    for (std::size_t r = 0; r < n; ++r) {
      ++perBlock[static_cast<std::size_t>(blockCode[static_cast<std::size_t>(block[r])])];
    }
    // The search needs no bound: with fewer than b * k records, some block must hold fewer than k.
    std::size_t shortBlock = 0;
    while (perBlock[shortBlock] >= k) ++shortBlock;
    std::vector<char> present(k, 0);
    for (std::size_t r = 0; r < n; ++r) {
      if (static_cast<std::size_t>(blockCode[static_cast<std::size_t>(block[r])]) != shortBlock) {
        continue;
      }
      present[static_cast<std::size_t>(treatmentCode[static_cast<std::size_t>(treatment[r])])] = 1;
    }
    // This block has fewer than k records, repeats included, so at least one treatment is unmarked
    // and the loop stops inside the array.
    std::size_t missing = 0;
    while (present[missing] != 0) ++missing;
    refusal = MissingTreatmentMessage(blocks.Name(blockOf[shortBlock]),
                                      treatments.Name(treatmentOf[missing]));
    return std::nullopt;
  }

  // cell[block * k + treatment]: the record there, or none yet.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // The table has at most n cells here, since the larger case returned above.
  std::vector<std::size_t> cell(b * k, kNone);
  for (std::size_t r = 0; r < n; ++r) {
    const auto j = static_cast<std::size_t>(treatmentCode[static_cast<std::size_t>(treatment[r])]);
    const auto i = static_cast<std::size_t>(blockCode[static_cast<std::size_t>(block[r])]);
    std::size_t& at = cell[i * k + j];
    if (at != kNone) {
      refusal = RepeatedTreatmentMessage(blocks.Name(blockOf[i]), treatments.Name(treatmentOf[j]));
      return std::nullopt;
    }
    // Stores the record's index rather than its value, so kNone can mark an empty cell whatever
    // the values are.
    at = r;
  }
  for (std::size_t i = 0; i < b; ++i) {
    for (std::size_t j = 0; j < k; ++j) {
      if (cell[i * k + j] == kNone) {
        refusal = MissingTreatmentMessage(blocks.Name(blockOf[i]), treatments.Name(treatmentOf[j]));
        return std::nullopt;
      }
    }
  }

  std::vector<Extended> rankSum(k, 0);
  Extended ties = 0;
  std::vector<std::size_t> byValue(k);
  std::vector<std::vector<double>> ofTreatment(k);
  for (auto& v : ofTreatment) v.reserve(b);
  for (std::size_t i = 0; i < b; ++i) {
    const std::size_t* row = &cell[i * k];
    std::iota(byValue.begin(), byValue.end(), 0);
    // Sorts treatment positions, not values, so that each rank can be credited to its treatment.
    // Equal values may come in either order because they share a mid-rank.
    std::sort(byValue.begin(), byValue.end(),
              [&](std::size_t x, std::size_t y) { return values[row[x]] < values[row[y]]; });
    // A block with values 3, 5, 5 gives ranks 1, 2.5, 2.5 and adds 2^3 - 2 = 6 to ties.
    ties += ForEachMidRank(
        k, [&](std::size_t p) { return values[row[byValue[p]]]; },
        [&](std::size_t p, Extended rank) { rankSum[byValue[p]] += rank; });
    for (std::size_t j = 0; j < k; ++j) ofTreatment[j].push_back(values[row[j]]);
  }

  FriedmanResult result;
  result.blocks = b;
  const auto K = static_cast<Extended>(k);
  const auto B = static_cast<Extended>(b);
  // The rank sum each treatment would have if all were alike: 8 for 4 blocks of 3 treatments.
  const Extended centre = B * (K + 1) / 2;
  Extended spread = 0;  // sum (R_j - b (k + 1)/2)^2
  // Levels are added in compact-code order, the order of rankSum, so that the comparison's indexes
  // match result.levels.
  for (std::size_t j = 0; j < k; ++j) {
    RankedLevel rl;
    rl.name = treatments.Name(treatmentOf[j]);
    rl.count = b;
    rl.median = MedianOfUnsorted(ofTreatment[j]);
    rl.rankSum = rankSum[j];
    rl.meanRank = rankSum[j] / B;
    const Extended d = rankSum[j] - centre;
    spread += d * d;
    result.levels.push_back(std::move(rl));
  }
  // A1 - C1 of Conover: the sum over blocks of (k^3 - k - sum (t^3 - t)) / 12.
  const Extended untied = B * (K * K * K - K);
  const Extended rankSpread = (untied - ties) / 12;
  result.tieCorrection = 1 - ties / untied;
  // Zero when every block is tied throughout; returning here keeps it from being the divisor
  // below.
  if (!(rankSpread > 0)) {
    refusal = kNoVariationInBlocksMessage;
    return std::nullopt;
  }
  result.statistic = 12 * spread / (B * K * (K + 1));
  // Equals statistic / tieCorrection. With 4 blocks, no ties and rank sums 5, 7, 12, spread is 9 +
  // 1 + 16 = 26 and rankSpread is 8, so both statistics are 6.5.
  result.correctedStatistic = (K - 1) * spread / rankSpread;
  result.df = static_cast<long long>(k) - 1;
  result.p = ChiSquareUpperTail(result.correctedStatistic, result.df);

  const long long errorDf = (static_cast<long long>(b) - 1) * (static_cast<long long>(k) - 1);
  result.fDf1 = result.df;
  result.fDf2 = errorDf;
  const Extended fDenominator = B * (K - 1) - result.correctedStatistic;
  // The denominator reaches zero when all blocks rank the treatments identically without ties; f
  // and fP are then not set. The INT_MAX test protects the casts, and fDf1 is no larger than
  // errorDf because b is at least 2. In the example above, f = 3 * 6.5 / (8 - 6.5) = 13.
  if (fDenominator > 0 && errorDf <= INT_MAX) {
    result.f = (B - 1) * result.correctedStatistic / fDenominator;
    result.fP = FUpperTail(static_cast<int>(result.fDf1), static_cast<int>(errorDf), *result.f);
  }

  // b A1 - sum R_j^2 = b (A1 - C1) - sum (R_j - b (k + 1)/2)^2: terms far smaller than
  // A1 and sum R_j^2, whose difference would lose the digits of a small scale.
  std::vector<Extended> sums(rankSum.begin(), rankSum.end());
  // In the same example this is 2 * (4 * 8 - 26) / 6 = 2. The factor 2 for a difference of two
  // sums is already included.
  const Extended scale =
      errorDf > 0 ? 2 * (B * rankSpread - spread) / static_cast<Extended>(errorDf) : 0;
  // Compares rank sums, not means, and passes no counts because every treatment has the same b
  // records.
  result.comparison = CompareLevels(sums, {}, scale, errorDf, alpha);
  return result;
}

}  // namespace ondrel::nonparametric
