#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/extended.h"
#include "nonparametric/level_coding.h"
#include "nonparametric/nonparametric_result.h"

namespace ondrel::nonparametric {

// Friedman's test for complete blocks with the tie correction (M. Friedman, JASA 32,
// 1937; W. J. Conover, Practical Nonparametric Statistics, 3rd ed., 1999, sec. 5.8),
// and Conover's comparison of rank sums there: t with (b - 1)(k - 1) df on
// 2 (b A1 - sum R_j^2) / ((b - 1)(k - 1)), A1 the sum of the squared ranks.
//
// Record r has the response values[r], the treatment treatment[r] (0..treatments.Count()-1)
// and the block block[r] (0..blocks.Count()-1). nullopt, with the message in refusal,
// when there are no records, one treatment or one block, a block that lacks a
// treatment or holds one twice (naming the block), or no block whose values differ.
std::optional<FriedmanResult> Friedman(const std::vector<double>& values,
                                       const std::vector<std::int32_t>& treatment,
                                       const std::vector<std::int32_t>& block,
                                       const LevelCoding& treatments, const LevelCoding& blocks,
                                       Extended alpha, std::string& refusal);

// The refusals that name a block and a treatment.
std::string MissingTreatmentMessage(const std::string& block, const std::string& treatment);
std::string RepeatedTreatmentMessage(const std::string& block, const std::string& treatment);

}  // namespace ondrel::nonparametric
