/*
 * Turns a finished result into a JSON object, with the counts and names first and then the object
 * of whichever test is present. Both tests share the helpers for levels and comparison, so these
 * parts have the same shape in either. A refused run gives an object without a "test" key, and the
 * refusal text is not written here.
 */
#include "nonparametric/nonparametric_json.h"

#include <string>

#include "core/json_number.h"

namespace ondrel::nonparametric {
namespace {

using nlohmann::json;

// Keeps the order of the input, which is level order. An empty list gives an empty array, not
// null.
json LevelsJson(const std::vector<RankedLevel>& levels) {
  json out = json::array();
  for (const RankedLevel& l : levels) {
    out.push_back({{"level", l.name},
                   {"n", l.count},
                   {"median", JsonNumber(l.median)},
                   {"rank_sum", JsonNumber(l.rankSum)},
                   {"mean_rank", JsonNumber(l.meanRank)}});
  }
  return out;
}

// The groups as the report letters them ("a1", "a2"...), each with the levels it holds.
json ComparisonJson(const RankComparison& c, const std::vector<RankedLevel>& levels) {
  // An unmade comparison carries only its reason: df and alpha may be set in it, but they are not
  // written.
  if (!c.made) return {{"made", false}, {"omitted", c.omitted}};
  json groups = json::array();
  for (std::size_t g = 0; g < c.groups.size(); ++g) {
    json members = json::array();
    // A group holds positions in c.order, not level numbers, so a name takes two look-ups. With
    // order {2, 0, 1}, the group {0, 1} names levels 2 and 0.
    for (const std::size_t p : c.groups[g]) members.push_back(levels[c.order[p]].name);
    groups.push_back({{"label", "a" + std::to_string(g + 1)}, {"levels", std::move(members)}});
  }
  json order = json::array();
  for (const std::size_t i : c.order) order.push_back(levels[i].name);
  return {{"made", true},
          {"alpha", JsonNumber(c.alpha)},
          {"df", c.df},
          {"t", JsonNumber(c.t)},
          {"scale", JsonNumber(c.scale)},
          {"smallest_difference", JsonNumber(c.smallestDifference)},
          {"largest_difference", JsonNumber(c.largestDifference)},
          {"order", std::move(order)},
          {"groups", std::move(groups)}};
}

}  // namespace

nlohmann::json NonparametricResultJson(const NonparametricResult& result) {
  json out = {{"class", result.className},
              {"response", result.responseName},
              {"records",
               {{"used", result.records.used},
                {"omitted", result.records.omitted},
                {"not_finite", result.records.notFinite}}}};
  // A Kruskal-Wallis run leaves blockName empty, so its object has no "block" key.
  if (!result.blockName.empty()) out["block"] = result.blockName;
  if (const auto& k = result.kruskalWallis) {
    out["test"] = "kruskal_wallis";
    out["kruskal_wallis"] = {{"n", k->n},
                             {"h", JsonNumber(k->h)},
                             {"tie_correction", JsonNumber(k->tieCorrection)},
                             {"corrected_h", JsonNumber(k->correctedH)},
                             {"df", k->df},
                             {"p", JsonNumber(k->p)},
                             {"rank_variance", JsonNumber(k->rankVariance)},
                             {"levels", LevelsJson(k->levels)},
                             {"comparison", ComparisonJson(k->comparison, k->levels)}};
  }
  if (const auto& f = result.friedman) {
    out["test"] = "friedman";
    // "f" starts as null so that the key is present even when the F form does not exist; the
    // object below replaces it when it does.
    json fr = {{"blocks", f->blocks},
               {"statistic", JsonNumber(f->statistic)},
               {"tie_correction", JsonNumber(f->tieCorrection)},
               {"corrected_statistic", JsonNumber(f->correctedStatistic)},
               {"df", f->df},
               {"p", JsonNumber(f->p)},
               {"f", nullptr},
               {"levels", LevelsJson(f->levels)},
               {"comparison", ComparisonJson(f->comparison, f->levels)}};
    if (f->f) {
      fr["f"] = {
          {"f", JsonNumber(*f->f)}, {"df1", f->fDf1}, {"df2", f->fDf2}, {"p", JsonNumber(f->fP)}};
    }
    out["friedman"] = std::move(fr);
  }
  return out;
}

}  // namespace ondrel::nonparametric
