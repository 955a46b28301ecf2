// The standard normal distribution function and its quantile.
//   NormalCdf: Hart's double-precision rational approximation, in the form of
//     G. West (2005), "Better approximations to cumulative normal functions",
//     Wilmott Magazine, with the branch point held as 7.071.
//   NormalQuantile: M. J. Wichura (1988), Algorithm AS 241 (PPND16), Applied
//     Statistics 37(3), 477-484, with its published coefficients.
#include "numerics/normal.h"

#include <cmath>

namespace ondrel {

// The work is done on |z|: tail holds the area beyond it, and the last line reflects the result by
// the sign of z. A NaN fails each comparison and comes out as NaN.
Extended NormalCdf(Extended z) {
  const Extended y = std::fabs(z);
  if (y > 37) return z > 0 ? 1 : 0;
  const Extended e = std::exp(-y * y / 2);
  Extended tail;
  // 7.071 rather than 10/sqrt(2) = 7.0710678...: the program's branch point.
  if (y < 7.071L) {
    // At y = 0 the fraction n / d is 220.20687 / 440.41374 = 0.5 and e is 1, so z = 0 gives 1 -
    // 0.5 = 0.5.
    const Extended n =
        ((((((0.03526249659989109L * y + 0.7003830644436881L) * y + 6.37396220353165L) * y +
            33.912866078383L) *
               y +
           112.0792914978709L) *
              y +
          221.2135961699311L) *
             y +
         220.2068679123761L);
    const Extended d =
        (((((((0.08838834764831844L * y + 1.755667163182642L) * y + 16.06417757920695L) * y +
             86.78073220294608L) *
                y +
            296.5642487796737L) *
               y +
           637.3336333788311L) *
              y +
          793.8265125199484L) *
             y +
         440.4137358247522L);
    tail = e * n / d;
  } else {
    // A continued fraction for the tail, cut at the fifth level with 0.65 standing for the rest;
    // 2.5066... is sqrt(2 pi).
    tail = e / 2.506628274631001L / (y + 1 / (y + 2 / (y + 3 / (y + 4 / (y + 0.65L)))));
  }
  // A negative z returns the small tail itself, with its relative accuracy; for a large positive z
  // the subtraction rounds it away. A caller that needs a small upper tail should pass -z instead
  // of taking 1 - NormalCdf(z).
  return z < 0 ? tail : 1 - tail;
}

namespace {

// AS 241 coefficients, highest power last; denominators have constant term 1.
constexpr Extended kA[8] = {3.3871328727963666080L,    1.3314166789178437745E+2L,
                            1.9715909503065514427E+3L, 1.3731693765509461125E+4L,
                            4.5921953931549871457E+4L, 6.7265770927008700853E+4L,
                            3.3430575583588128105E+4L, 2.5090809287301226727E+3L};
constexpr Extended kB[8] = {1.0L,
                            4.2313330701600911252E+1L,
                            6.8718700749205790830E+2L,
                            5.3941960214247511077E+3L,
                            2.1213794301586595867E+4L,
                            3.9307895800092710610E+4L,
                            2.8729085735721942674E+4L,
                            5.2264952788528545610E+3L};
// Used with r - 1.6. Where that is 0 the fraction is kC[0] = 1.4234, the size of the quantile for
// a tail of exp(-2.56), about 0.0773.
constexpr Extended kC[8] = {1.42343711074968357734L,    4.63033784615654529590L,
                            5.76949722146069140550L,    3.64784832476320460504L,
                            1.27045825245236838258L,    2.41780725177450611770E-1L,
                            2.27238449892691845833E-2L, 7.74545014278341407640E-4L};
constexpr Extended kD[8] = {1.0L,
                            2.05319162663775882187L,
                            1.67638483018380384940L,
                            6.89767334985100004550E-1L,
                            1.48103976427480074590E-1L,
                            1.51986665636164571966E-2L,
                            5.47593808499534494600E-4L,
                            1.05075007164441684324E-9L};
constexpr Extended kE[8] = {6.65790464350110377720L,    5.46378491116411436990L,
                            1.78482653991729133580L,    2.96560571828504891230E-1L,
                            2.65321895265761230930E-2L, 1.24266094738807843860E-3L,
                            2.71155556874348757815E-5L, 2.01033439929228813265E-7L};
constexpr Extended kF[8] = {1.0L,
                            5.99832206555887937690E-1L,
                            1.36929880922735805310E-1L,
                            1.48753612908506148525E-2L,
                            7.86869131145613259100E-4L,
                            1.84631831751005468180E-5L,
                            1.42151175831644588870E-7L,
                            2.04426310338993978564E-15L};

// Horner's scheme from c[7] down to c[0]. The array reference fixes the length at 8, so a table of
// another size does not compile.
Extended Poly(const Extended (&c)[8], Extended x) {
  Extended s = c[7];
  for (int i = 6; i >= 0; --i) s = s * x + c[i];
  return s;
}

}  // namespace

Extended NormalQuantile(Extended p) {
  const Extended q = p - 0.5L;
  if (std::fabs(q) <= 0.425L) {
    // 0.180625 is 0.425 squared, so r falls from 0.180625 at p = 0.5 to 0 at the edges p = 0.075
    // and 0.925. The factor q makes the result odd around p = 0.5.
    const Extended r = 0.180625L - q * q;
    return q * Poly(kA, r) / Poly(kB, r);
  }
  // The smaller tail. For p = 0.975 it is 0.025, the square root below gives 1.9206, and kC / kD
  // at 0.3206 yields about 1.96.
  Extended r = q < 0 ? p : 1 - p;
  // Must precede the logarithm: p <= 0 and p >= 1 both arrive here with r <= 0.
  if (r <= 0) return 0;
  r = std::sqrt(-std::log(r));
  Extended z;
  // r = 5 corresponds to a tail of exp(-25), about 1.4e-11; smaller tails take kE / kF.
  if (r <= 5) {
    r -= 1.6L;
    z = Poly(kC, r) / Poly(kD, r);
  } else {
    r -= 5;
    z = Poly(kE, r) / Poly(kF, r);
  }
  return q < 0 ? -z : z;
}

}  // namespace ondrel
