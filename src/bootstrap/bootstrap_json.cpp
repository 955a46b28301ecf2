/*
 * Builds the JSON form of a bootstrap run. BootstrapResultJson writes the run's settings and
 * passes each response to ResponseJson, which adds a section for every kind of comparison the
 * response carries. Treatment names are indexed by group number, while the pair and Scott-Knott
 * results are kept by sorted position, so their order vector leads from a position back to a name.
 * The input is only read, and the numbers are those the engine left in the result.
 */
#include "bootstrap/bootstrap_json.h"

#include <string>

#include "core/json_number.h"

namespace ondrel::bootstrap {
namespace {

using nlohmann::json;

const char* MethodName(Method m) {
  switch (m) {
    case Method::Tukey:
      return "tukey";
    case Method::Snk:
      return "snk";
    case Method::ScottKnott:
      return "scott_knott";
    case Method::Control:
      // Control leaves the switch here and takes the return below, so the function has a value on
      // its last path too.
      break;
  }
  return "control";
}

// Groups of sorted positions, each as the treatments it holds.
json GroupsJson(const std::vector<MeanGroup>& groups, const std::vector<std::size_t>& order,
                const std::vector<std::string>& names) {
  // An explicit array makes an empty list come out as [], where a default json would be null.
  json out = json::array();
  for (const MeanGroup& g : groups) {
    json members = json::array();
    // last is inclusive, hence <=. With order {2, 0, 1}, the group 0..1 lists names[2] and
    // names[0]. A treatment appears in more than one list when groups overlap.
    for (std::size_t p = g.first; p <= g.last && p < order.size(); ++p) {
      members.push_back(names[order[p]]);
    }
    out.push_back(std::move(members));
  }
  return out;
}

json ResponseJson(const ResponseResult& r) {
  json out = {{"response", r.name},
              {"omitted_records", r.omittedRows},
              {"not_finite_records", r.notFiniteRows}};
  // A refused response ends here with its counts and the reason, so it has no means or anova
  // beside the refusal.
  if (!r.refusal.empty()) {
    out["refusal"] = r.refusal;
    return out;
  }
  const OneWay& a = r.anova;
  json means = json::array();
  for (std::size_t i = 0; i < r.names.size() && i < a.means.size(); ++i) {
    means.push_back({{"level", r.names[i]}, {"mean", JsonNumber(a.means[i])}});
  }
  out["means"] = std::move(means);
  out["anova"] = {{"df_treatments", a.dfTreatments},
                  {"df_error", a.dfError},
                  {"df_total", a.dfTotal},
                  {"ss_treatments", JsonNumber(a.sstr)},
                  {"ss_error", JsonNumber(a.sse)},
                  {"ss_total", JsonNumber(a.sst)},
                  {"ms_treatments", JsonNumber(a.qmtr)},
                  {"ms_error", JsonNumber(a.qme)},
                  {"f", JsonNumber(a.f)},
                  {"p_parametric", JsonNumber(a.parametricP)},
                  {"p_bootstrap", JsonNumber(r.bootstrapP)},
                  {"grand_mean", JsonNumber(a.grandMean)},
                  {"harmonic_count", JsonNumber(a.harmonicCount)}};
  if (const auto& p = r.pairs) {
    json snk = json::array();
    // Entry i is the critical difference for a range of i + 2 means: snkDms[0] is written with
    // means 2, snkDms[1] with means 3.
    for (std::size_t i = 0; i < p->snkDms.size(); ++i) {
      snk.push_back({{"means", i + 2}, {"minimum_difference", JsonNumber(p->snkDms[i])}});
    }
    out["pairs"] = {{"q", JsonNumber(p->q)},
                    {"minimum_difference", JsonNumber(p->dms)},
                    {"minimum_difference_of_range", std::move(snk)},
                    {"pairs_left_out", p->pairsLeftOut},
                    {"groups", GroupsJson(p->groups, p->order, r.names)}};
  }
  if (const auto& c = r.control) {
    json levels = json::array();
    for (std::size_t i = 0; i < r.names.size(); ++i) {
      // The entries at the control are unused, so it gets no row among the comparisons.
      if (i == c->control || i >= c->corrected.size()) continue;
      levels.push_back({{"level", r.names[i]},
                        {"p_corrected", JsonNumber(c->corrected[i])},
                        {"p_adjusted", JsonNumber(c->adjusted[i])}});
    }
    out["control"] = {{"control", r.names[c->control]},
                      {"q", JsonNumber(c->q)},
                      {"minimum_difference", JsonNumber(c->dms)},
                      {"comparisons", std::move(levels)}};
  }
  if (const auto& s = r.scottKnott) {
    json groupOf = json::array();
    // When the partitions are left out, the levels and means are still listed but every group is
    // 0; real group numbers start at 1.
    for (std::size_t p = 0; p < s->order.size() && p < s->group.size(); ++p) {
      groupOf.push_back({{"level", r.names[s->order[p]]},
                         {"mean", JsonNumber(s->sortedMeans[p])},
                         {"group", s->group[p]}});
    }
    out["scott_knott"] = {{"partitions_left_out", s->partitionsLeftOut},
                          {"resampled_values", s->resampledValues},
                          {"levels", std::move(groupOf)}};
  }
  return out;
}

}  // namespace

nlohmann::json BootstrapResultJson(const BootstrapRequest& request, const BootstrapResult& result) {
  json responses = json::array();
  for (const ResponseResult& r : result.responses) responses.push_back(ResponseJson(r));
  return {{"method", MethodName(request.method)}, {"class", result.className},
          {"samples", request.samples},           {"alpha", JsonNumber(request.alpha)},
          {"cancelled", result.cancelled},        {"responses", std::move(responses)}};
}

}  // namespace ondrel::bootstrap
