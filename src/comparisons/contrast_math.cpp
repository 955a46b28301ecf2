#include "comparisons/contrast_math.h"

#include <cmath>

#include "core/errors.h"
#include "numerics/f_distribution.h"
#include "numerics/student_t.h"

namespace ondrel::comparisons {

Extended ContrastAlpha(Extended slotAlpha) {
  return (slotAlpha > 0.5L || slotAlpha <= 0) ? 0.05L : slotAlpha;
}

ContrastResult ComputeContrast(const ContrastInputs& in) {
  if (in.coefficients.size() > in.means.size()) {
    throw RuntimeFault("Contraste com mais coeficientes que níveis");
  }
  Extended p = 0, n = 0, sp = 0, sn = 0, yp = 0, yn = 0;
  for (std::size_t i = 0; i < in.coefficients.size(); ++i) {
    const Extended c = in.coefficients[i];
    if (c > 0) {
      p += c;
      sp += c * c;
      yp += c * in.means[i];
    } else if (c < 0) {
      n += -c;
      sn += c * c;
      yn += c * in.means[i];
    }
  }
  if (!(p > 0) || !(n > 0)) {
    throw RuntimeFault("Contraste sem coeficientes positivos ou negativos");
  }
  ContrastResult r;
  r.positiveSum = p;
  r.negativeSum = n;
  r.estimate = yp / p + yn / n;
  r.variance = (sp / (p * p) + sn / (n * n)) * in.qme / in.rh;
  if (r.variance < 0) r.variance = 0;
  r.standardError = std::sqrt(r.variance);
  if (!(r.standardError > 0)) r.standardError = 1e-8L;

  r.t = r.estimate / r.standardError;
  r.probT = TTwoSidedProbability(in.nu, r.t);
  r.f = r.t * r.t;
  r.probF = in.fUpperTail(1, in.nu, r.f, FTailMethod::kApproximateUpToF1);

  r.alpha = ContrastAlpha(in.slotAlpha);
  const int k1 = static_cast<int>(in.means.size()) - 1;
  r.dmsScheffe = std::sqrt(FQuantile(k1, in.nu, 1 - r.alpha) * k1 * r.variance);
  // A variance of 0 (an error mean square of 0) would divide by zero here; the
  // floor already given to the standard error keeps Scheffé's F finite too, as it
  // keeps t.
  const Extended vs = r.variance > 0 ? r.variance : r.standardError * r.standardError;
  r.fScheffe = r.estimate * r.estimate / (k1 * vs);
  // Printed as the exact probability: the F tail itself at every F, small ones
  // included (the approximation there was off in the third decimal).
  r.probScheffe = in.fUpperTail(k1, in.nu, r.fScheffe, FTailMethod::kExact);
  r.sumOfSquares = r.f * in.qme;
  return r;
}

}  // namespace ondrel::comparisons
