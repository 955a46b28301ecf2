#pragma once

// The Box-Cox profile of a response under the analysis' model: the power λ whose
// transformation (y^λ − 1)/λ (ln y at λ = 0) makes the model's normal likelihood
// largest, the interval of the λ within half the 95 % chi-square quantile of it,
// and the usual rounded power.

#include <memory>
#include <string>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "anova/working_data.h"

namespace ondrel::anova {

// The profile log-likelihood at λ: −n/2·ln(SSE(λ)/n), SSE of z = (y^λ − 1)/(λ ġ^(λ−1))
// (ġ the geometric mean; ġ ln y at 0) under the model, so that profiles at different λ
// compare.
class BoxCoxLikelihood {
 public:
  // The response must be untransformed; values not above 0 leave it not computable
  // (Reason()).
  BoxCoxLikelihood(const AnovaRequest& request, const WorkingData& data, const Response& response);
  ~BoxCoxLikelihood();
  BoxCoxLikelihood(const BoxCoxLikelihood&) = delete;
  BoxCoxLikelihood& operator=(const BoxCoxLikelihood&) = delete;

  const std::string& Reason() const { return reason_; }
  Extended operator()(Extended lambda) const;

  // The profile and its slope in λ, from one pass over the records.
  struct Point {
    Extended value = 0;
    Extended slope = 0;
  };
  Point At(Extended lambda) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string reason_;
};

BoxCoxProfile ProfileBoxCox(const AnovaRequest& request, const WorkingData& data,
                            const Response& response);

// The rounded power: 1 (no transformation) when the interval holds it; else among −2,
// −1, −0.5, 0, 0.5 and 2 the one nearest λ inside the interval, or the one nearest λ.
Extended BoxCoxSuggestion(Extended lambda, Extended lower, Extended upper);

// The report block ("Transformação de Box-Cox").
std::string BoxCoxReport(const BoxCoxProfile& profile, char decimalSeparator);

}  // namespace ondrel::anova
