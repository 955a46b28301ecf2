/*
 * Turns Shapiro-Wilk results into JSON objects tagged by "action", with PutTest writing the W and
 * probability fields wherever a test outcome is reported.
 */
#include "normality/shapiro_json.h"

#include "core/json_number.h"

namespace ondrel::normality {
namespace {

// W and its probability, or why they were not computed (a fault leaves W = 1, which
// must not read as a result).
void PutTest(nlohmann::json& out, const ShapiroWilkResult& r) {
  if (const char* why = ShapiroWilkFaultReason(r.fault)) {
    out["w"] = nullptr;
    out["p"] = nullptr;
    out["not_computed"] = why;
  } else {
    out["w"] = JsonNumber(r.w);
    out["p"] = JsonNumber(r.pw);
  }
}

}  // namespace

nlohmann::json ShapiroColumnsJson(const std::vector<ShapiroColumnResult>& results) {
  nlohmann::json columns = nlohmann::json::array();
  for (const ShapiroColumnResult& c : results) {
    nlohmann::json column = {{"column", c.name}, {"n", c.n}, {"not_finite", c.notFinite}};
    PutTest(column, c.test);
    columns.push_back(std::move(column));
  }
  return {{"action", "columns"}, {"columns", std::move(columns)}};
}

nlohmann::json ShapiroCoefficientsJson(long n, const std::vector<Extended>& a) {
  return {{"action", "coefficients"}, {"n", n}, {"coefficients", JsonNumbers(a)}};
}

nlohmann::json ShapiroProbabilityJson(long n, Extended w, const ShapiroWilkResult& result) {
  nlohmann::json out = {{"action", "probability"}, {"n", n}};
  PutTest(out, result);
  // Replaces what PutTest wrote: W is the caller's input here, so it is shown even after a fault.
  // With n = 2 and W = 0.9 the object holds w 0.9, p null and the reason in not_computed.
  out["w"] = JsonNumber(w);
  return out;
}

}  // namespace ondrel::normality
