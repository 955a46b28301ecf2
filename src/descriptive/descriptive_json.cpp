/*
 * Converts the results of an analysis run, or of one typed sample, into a JSON object holding a
 * samples array. For the optional analyses of a run, a missing key means that there is no result
 * object, while null means that the test did not run or could not be computed. The basic
 * statistics follow another rule: their keys are written in any case, with null where the sample
 * does not support the value. Both entry points use the same keys for classes and frequencies, so
 * a reader can treat those parts alike.
 */
#include "descriptive/descriptive_json.h"

#include "core/json_number.h"

namespace ondrel::descriptive {
namespace {

using nlohmann::json;

json BasicJson(const BasicStatistics& s) {
  // The harmonic and geometric means stay 0 in the struct unless the minimum is above zero. Null
  // keeps that 0 from being read as a computed mean.
  json out = {{"n", s.n},
              {"mean", JsonNumber(s.mean)},
              {"sum", JsonNumber(s.sum)},
              {"sum_of_squares", JsonNumber(s.sumSquares)},
              {"min", JsonNumber(s.min)},
              {"max", JsonNumber(s.max)},
              {"range", JsonNumber(s.range)},
              {"harmonic_mean", s.positive ? JsonNumber(s.harmonic) : json(nullptr)},
              {"geometric_mean", s.positive ? JsonNumber(s.geometric) : json(nullptr)}};
  // The spread needs two values; with one the report prints none of it.
  const bool spread = s.n >= 2;
  // With fewer than two values these fields still hold their default 0, which would look like a
  // measured result. A constant sample of two or more values does get numbers, such as a variance
  // of 0.
  const auto second = [&](Extended x) { return spread ? JsonNumber(x) : json(nullptr); };
  out["variance"] = second(s.variance);
  out["sd"] = second(s.sd);
  out["unbiased_sd"] = second(s.unbiasedSd);
  out["standard_error"] = second(s.stdError);
  out["cv_percent"] = second(s.cv);
  out["corrected_ss"] = second(s.correctedSS);
  out["g1"] = second(s.g1);
  out["g2"] = second(s.g2);
  out["b1"] = second(s.b1);
  out["b2"] = second(s.b2);
  out["studentized_range"] = second(s.studentizedRange);
  return out;
}

json ClassesJson(const std::vector<FrequencyClass>& classes) {
  // Starting from an array keeps an empty list as []; a default-constructed json would be written
  // as null.
  json out = json::array();
  for (const FrequencyClass& c : classes) {
    // nlohmann::json turns a braced list into an object when each element is a pair led by a
    // string, so each class becomes one object here.
    out.push_back({{"lower", JsonNumber(c.lower)},
                   {"upper", JsonNumber(c.upper)},
                   {"mid", JsonNumber(c.mid)},
                   {"count", JsonNumber(c.count)},
                   {"relative", JsonNumber(c.relative)}});
  }
  return out;
}

json SampleJson(const SampleResult& r) {
  // These four keys are present whatever options were chosen; level is null when the sample has
  // none.
  json out = {{"column", r.column},
              {"level", r.level ? json(*r.level) : json(nullptr)},
              {"not_finite", r.notFinite},
              {"basic", r.basic ? BasicJson(*r.basic) : json(nullptr)}};
  // No percentiles means no key, not an empty array.
  if (!r.percentiles.empty()) {
    json rows = json::array();
    for (const PercentileRow& p : r.percentiles) {
      rows.push_back({{"percent", JsonNumber(p.percent)}, {"value", JsonNumber(p.value)}});
    }
    out["percentiles"] = std::move(rows);
  }
  // Once the normality result exists, both tests get a key and each is null on its own when absent
  // or not computable. Lilliefors can also have its statistic without a probability: an empty pd
  // makes p null and leaves d in place.
  if (const auto& n = r.normality) {
    out["normality"] = {
        {"shapiro_wilk", n->hasShapiro && !n->shapiroNotComputable
                             ? json{{"w", JsonNumber(n->w)}, {"p", JsonNumber(n->pw)}}
                             : json(nullptr)},
        {"lilliefors",
         n->hasKs && !n->ksNotComputable
             ? json{{"d", JsonNumber(n->d)}, {"p", n->pd ? JsonNumber(*n->pd) : json(nullptr)}}
             : json(nullptr)}};
  }
  if (const auto& t = r.t) {
    // A test that did not run becomes null as a whole, so its default numbers never reach the
    // output. The sign and Wilcoxon tests below follow the same pattern.
    out["t_test"] = t->ran ? json{{"t", JsonNumber(t->t)}, {"df", t->df}, {"p", JsonNumber(t->p)}}
                           : json(nullptr);
  }
  if (const auto& s = r.sign) {
    out["sign_test"] =
        s->ran ? json{{"s", s->s}, {"n_effective", s->nEffective}, {"p", JsonNumber(s->p)}}
               : json(nullptr);
  }
  if (const auto& w = r.wilcoxon) {
    // The plain and the corrected z are both written, each with its own p, and the choice is left
    // to the reader.
    out["wilcoxon"] = w->ran ? json{{"n_effective", w->ne},
                                    {"t_plus", JsonNumber(w->tPlus)},
                                    {"t_minus", JsonNumber(w->tMinus)},
                                    {"z", JsonNumber(w->z)},
                                    {"p_z", JsonNumber(w->pz)},
                                    {"z_corrected", JsonNumber(w->zc)},
                                    {"p_z_corrected", JsonNumber(w->pzc)}}
                             : json(nullptr);
  }
  if (const auto& f = r.frequencies) {
    out["frequencies"] = {{"width", JsonNumber(f->width)},
                          {"mode", JsonNumber(f->mode)},
                          {"classes", ClassesJson(f->classes)}};
  }
  return out;
}

}  // namespace

nlohmann::json DescriptiveResultJson(const DescriptiveResult& result) {
  json samples = json::array();
  // Samples keep the order in which the run produced them.
  for (const SampleResult& s : result.samples) samples.push_back(SampleJson(s));
  return {{"samples", std::move(samples)}};
}

nlohmann::json TypedSampleJson(const std::vector<Extended>& values, const TypedSampleResult& r) {
  json classes = json::array();
  // TypedClass is a different type from FrequencyClass, so ClassesJson cannot be called here. The
  // keys have to stay equal to the ones it writes.
  for (const TypedClass& c : r.classes) {
    classes.push_back({{"lower", JsonNumber(c.lower)},
                       {"upper", JsonNumber(c.upper)},
                       {"mid", JsonNumber(c.mid)},
                       {"count", JsonNumber(c.count)},
                       {"relative", JsonNumber(c.relative)}});
  }
  // The same two-value limit as in BasicJson, here covering skewness and kurtosis too.
  const bool spread = r.n >= 2;
  const auto second = [&](Extended x) { return spread ? JsonNumber(x) : json(nullptr); };
  json basic = {{"n", r.n},
                {"mean", JsonNumber(r.mean)},
                {"min", JsonNumber(r.min)},
                {"max", JsonNumber(r.max)},
                {"range", JsonNumber(r.range)},
                {"median", JsonNumber(r.median)},
                {"mode", JsonNumber(r.mode)},
                {"variance", second(r.variance)},
                {"sd", second(r.sd)},
                {"standard_error", second(r.stdError)},
                {"cv_percent", second(r.cv)},
                {"skewness", second(r.skewness)},
                {"kurtosis", second(r.kurtosis)}};
  // One sample in the layout of a run: column and level are null, not_finite is fixed at 0, and
  // the values themselves are included. The mode appears twice, under basic and frequencies, from
  // the same field. basic and classes are moved from, so nothing may read them afterwards.
  return {{"samples", json::array({{{"column", nullptr},
                                    {"level", nullptr},
                                    {"not_finite", 0},
                                    {"values", JsonNumbers(values)},
                                    {"basic", std::move(basic)},
                                    {"frequencies",
                                     {{"width", JsonNumber(r.width)},
                                      {"mode", JsonNumber(r.mode)},
                                      {"classes", std::move(classes)}}}}})}};
}

}  // namespace ondrel::descriptive
