/*
 * Converts the results of estimation and of the tests into JSON objects for the batch output. It
 * reads the same result structures the text reports are built from, so numbers are passed on
 * unrounded by any report format. Which keys appear depends on the parameter or on which optional
 * result is filled in. The test results hold no decision, so it is derived here again and must
 * follow the same comparisons as the report lines.
 */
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

// A difference of means has its own shape and returns early, because its level, samples and two
// intervals live in e.difference rather than in the common fields.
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
    // One object per method, in the order ProportionIntervals built them; the block title doubles
    // as the method name.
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

nlohmann::json HypothesisTestJson(const HypothesisTestResult& t) {
  json out = {{"alpha", JsonNumber(t.alpha)}, {"h0", JsonNumber(t.h0)}};
  // The decisions are the report's: a probability at the level rejects, and so does a
  // statistic on a limit of the variance's region.
  if (t.mean) {
    out["t"] = JsonNumber(t.mean->tc);
    out["p"] = JsonNumber(t.mean->P);
    // Written as a negated "greater than" so that equality rejects: P = 0.05 at alpha 0.05 gives
    // true.
    out["rejected"] = !(t.mean->P > t.alpha);
  } else if (t.proportion) {
    out["z"] = JsonNumber(t.proportion->zc);
    out["p"] = JsonNumber(t.proportion->P);
    out["rejected"] = !(t.proportion->P > t.alpha);
  } else if (t.variance) {
    const VarianceTest& v = *t.variance;
    out["chi_square"] = JsonNumber(v.X2c);
    out["lower_limit"] = JsonNumber(v.L);
    out["upper_limit"] = JsonNumber(v.U);
    // Not rejected only strictly between the limits, for example 15 between 3.247 and 20.483.
    out["rejected"] = !(v.L < v.X2c && v.X2c < v.U);
  } else if (t.difference) {
    const DifferenceTest& d = *t.difference;
    out["variance_ratio"] = {
        {"f", JsonNumber(d.F.Fc)}, {"df1", d.F.V1}, {"df2", d.F.V2}, {"p", JsonNumber(d.F.P)}};
    // Both versions of the t test are reported, each with its own decision; the F test above does
    // not choose between them.
    out["equal_variances"] = {{"pooled_variance", JsonNumber(d.pooledVariance)},
                              {"df", d.df},
                              {"t", JsonNumber(d.tc)},
                              {"p", JsonNumber(d.P)},
                              {"rejected", !(d.P > t.alpha)}};
    out["unequal_variances"] = {{"df", JsonNumber(d.nu)},
                                {"t", JsonNumber(d.tcWelch)},
                                {"p", JsonNumber(d.PWelch)},
                                {"rejected", !(d.PWelch > t.alpha)}};
  }
  return out;
}

}  // namespace ondrel::estimation
