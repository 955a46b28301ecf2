/*
 * Fits the intercept and the terms to the level means through one matrix of cross-products, with
 * the means as its last column. FitLevelRegression sweeps the intercept and then one term at a
 * time; after each sweep Model copies the current estimates out, because the next sweep changes
 * them. The diagonal entry of the means, times rh, is the sum of squares still unexplained, and
 * its fall from step to step gives the sequential lines.
 */
#include "comparisons/level_regression_fit.h"

#include <cmath>

#include "comparisons/sweep.h"
#include "numerics/f_distribution.h"
#include "numerics/student_t.h"

namespace ondrel::comparisons {
namespace {

Extended Term(const LevelRegressionInputs& in, std::size_t level, std::size_t index) {
  return index == 0 ? 1 : in.terms[level][index - 1];
}

ReducedModel Model(const LevelRegressionInputs& in, const SweepMatrix& m, std::size_t i,
                   Extended l0, Extended li) {
  const std::size_t y = in.termCount + 1;
  ReducedModel model;
  model.terms = i;
  for (std::size_t t = 0; t <= i; ++t) {
    if (m.Collinear(t)) model.collinear.push_back(t);
    const Extended b = m.At(t, y);
    const Extended v = m.At(t, t) * in.qme / in.rh;
    // A variance that is not positive, as when qme is 0, gets a tiny error so that the division
    // below stays finite.
    const Extended se = v > 0 ? std::sqrt(v) : 1e-8L;
    const Extended tv = b / se;
    model.estimate.push_back(b);
    model.standardError.push_back(se);
    model.t.push_back(tv);
    model.probT.push_back(TTwoSidedProbability(in.nu, tv));
  }
  const Extended base = l0 == 0 ? 1e-5L : l0;
  model.r2 = 100 * (l0 - li) / base;
  for (std::size_t j = 0; j < in.means.size(); ++j) {
    Extended fit = 0;
    for (std::size_t t = 0; t <= i; ++t) fit += model.estimate[t] * Term(in, j, t);
    model.fitted.push_back(fit);
  }
  return model;
}

Extended UpperTail(const LevelRegressionInputs& in, int df1, Extended f) {
  const Extended p = in.fUpperTail(df1, in.nu, f, FTailMethod::kExact);
  return p < 0 ? 0.0001L : p;
}

}  // namespace

LevelRegressionFit FitLevelRegression(const LevelRegressionInputs& in) {
  const std::size_t p = in.termCount;
  const std::size_t y = p + 1;
  SweepMatrix m(p + 2);
  std::vector<Extended> z(p + 2);
  for (std::size_t j = 0; j < in.means.size(); ++j) {
    for (std::size_t t = 0; t <= p; ++t) z[t] = Term(in, j, t);
    z[y] = in.means[j];
    m.AddOuterProduct(z);
  }

  LevelRegressionFit fit;
  // The intercept goes first, so that sourceSs measures the means about their average and not
  // about zero.
  m.Sweep(0);
  fit.sourceSs = in.rh * m.At(y, y);
  Extended previous = fit.sourceSs;
  Extended lack = fit.sourceSs;
  for (std::size_t i = 1; i <= p; ++i) {
    m.Sweep(i);
    const Extended r = in.rh * m.At(y, y);
    SequentialLine line;
    line.ss = previous - r;
    line.df = m.Collinear(i) ? 0 : 1;
    // From a sourceSs of 200, residuals of 50 and 20 give ss of 150 and 30, lack of 50 and 20, and
    // an R^2 of 75 and 90 percent.
    lack -= line.ss;
    previous = r;
    line.f = in.qme > 0 ? line.ss / in.qme : 1e-5L;
    line.prob = UpperTail(in, 1, line.f);
    fit.sequential.push_back(line);
    fit.models.push_back(Model(in, m, i, fit.sourceSs, lack));
  }

  int c = 0;
  for (std::size_t t = 0; t <= p; ++t) c += m.Collinear(t) ? 0 : 1;
  fit.estimable = c;
  fit.lackDf = static_cast<int>(in.means.size()) - c;
  fit.lackSs = lack;
  fit.lackMs = fit.lackDf > 0 ? lack / fit.lackDf : 0;
  fit.lackF = in.qme > 0 ? fit.lackMs / in.qme : 1e-5L;
  fit.lackProb = fit.lackDf > 0 ? UpperTail(in, fit.lackDf, fit.lackF) : 1e-5L;
  return fit;
}

}  // namespace ondrel::comparisons
