#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/extended.h"
#include "nonparametric/level_coding.h"
#include "nonparametric/nonparametric_result.h"

namespace ondrel::nonparametric {

// Kruskal-Wallis H with the tie correction (W. H. Kruskal and W. A. Wallis, JASA 47,
// 1952) and Conover's comparison of mean ranks (W. J. Conover, Practical
// Nonparametric Statistics, 3rd ed., 1999, sec. 5.2: t with N - k df on
// S^2 (N - 1 - T) / (N - k) (1/n_i + 1/n_j), S^2 the tie-corrected variance of the
// ranks and T the corrected H).
//
// values[r] is the response of record r and level[r] its treatment (a level of `treatments`);
// every record counts. Treatments without records are left out. nullopt, with the
// message in refusal, when there are no records, one treatment, or no two values differ.
std::optional<KruskalWallisResult> KruskalWallis(const std::vector<double>& values,
                                                 const std::vector<std::int32_t>& level,
                                                 const LevelCoding& treatments, Extended alpha,
                                                 std::string& refusal);

}  // namespace ondrel::nonparametric
