#include "estimation/estimation_json.h"

#include "core/json_number.h"

namespace ondrel::estimation {
namespace {

using nlohmann::json;

// A bound may be infinite (McKay's CV bound once its radicand is not positive): null.
json IntervalJson(const Interval& i) {
  return {{"lower", JsonNumber(i.lower)}, {"upper", JsonNumber(i.upper)}};
}

}  // namespace

nlohmann::json SummaryEstimateJson(const SummaryEstimate& e) {
  if (e.parameter == Parameter::MeanDifference && e.difference) {
    const DifferenceEstimate& d = *e.difference;
    return {
        {"alpha", JsonNumber(d.alpha)},
        {"difference", JsonNumber(d.samples.mean1 - d.samples.mean2)},
        {"variance_ratio",
         {{"f", JsonNumber(d.F.Fc)}, {"df1", d.F.V1}, {"df2", d.F.V2}, {"p", JsonNumber(d.F.P)}}},
        {"equal_variances",
         {{"pooled_variance", JsonNumber(d.pooledVariance)},
          {"df", d.df},
          {"interval", IntervalJson(d.pooled)}}},
        {"unequal_variances", {{"df", JsonNumber(d.nu)}, {"interval", IntervalJson(d.welch)}}}};
  }
  json out = {{"statistic", JsonNumber(e.statistic)}, {"n", e.n}, {"alpha", JsonNumber(e.alpha)}};
  if (e.parameter == Parameter::Proportion) {
    json intervals = json::array();
    for (const ProportionInterval& p : e.proportion) {
      json i = IntervalJson(p.ci);
      i["method"] = p.title;
      intervals.push_back(std::move(i));
    }
    out["intervals"] = std::move(intervals);
  } else {
    out["interval"] = IntervalJson(e.interval);
  }
  return out;
}

}  // namespace ondrel::estimation
