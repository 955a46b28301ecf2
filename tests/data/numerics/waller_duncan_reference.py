#!/usr/bin/python3
"""Reference Waller-Duncan critical values for tests/numerics/waller_duncan_test.cpp.

Written from the definition of the Bayes k-ratio rule (Waller and Duncan 1969), in
the ratio x of the treatment and error mean squares, with nothing taken from the
program: SciPy's Student t distribution function (Cephes stdtr), the density's
constant ln Gamma((nu+1)/2) - ln Gamma(nu/2) from mpmath at 40 digits (in double the
two log-gammas cancel to 1e-8 at nu = 1e7), QUADPACK's adaptive quadrature (scipy
quad) in v = ln(x - 1) split around the bulk, and Brent's root of
ln N - ln D = ln K in [1, 40] (the bracket end when there is no root):

  N(t), D(t) = integral over (1, inf) of sqrt(x - 1) x^-(q+3)/2 (q Fc/x + f)^-(q+f-1)/2
               W(+-t s(x)) dx,   s(x) = sqrt((f + q)(x - 1)/(f x + q Fc)),
  W(y) = E[(T + y)+] = p(y) (nu + y^2)/(nu - 1) + y P(T <= y),  T ~ t(nu = f + q).

Run once (about two minutes):
  /usr/bin/python3 waller_duncan_reference.py > waller_duncan_reference.txt
Output: one line per case, "Fc f q K t" with t to 17 significant digits.
"""
import math
import warnings

import mpmath as mp
from scipy import integrate, optimize, special

mp.mp.dps = 40


class Waller:
    def __init__(self, Fc, f, q):
        self.Fc, self.f, self.q = float(Fc), float(f), float(q)
        nu = mp.mpf(f) + q
        self.nu = float(nu)
        self.logc = float(mp.loggamma((nu + 1) / 2) - mp.loggamma(nu / 2) - mp.log(nu * mp.pi) / 2)
        # The bulk of the t-free part, located on a grid; the panels reach e^-60
        # below it on the left (e^1.5v) and e^-50 on the right (e^-qv/2, q >= 2).
        grid = [(self.log_base(v / 4), v / 4) for v in range(-240, 4 * int(60 + math.log1p(q * Fc)))]
        self.peak = max(grid)[1]
        self.points = [self.peak + d for d in (-80, -45, -30, -20, -14, -10, -7, -5, -3, -1.5, 0,
                                               1.5, 3, 5, 7, 10, 14, 20, 30, 45, 70, 100)]
        # Both integrals scaled by the t-free part at the bulk.
        self.scale = self.log_base(self.peak)

    def log_base(self, v):
        """ln of sqrt(x-1) x^-(q+3)/2 (q Fc/x + f)^-(q+f-1)/2 dx/dv, less the common
        factor f^-(q+f-1)/2: it underflows, and its logarithm (1e8 at f = 1e7) would
        round the integrand to 1e-9 in double. The grid cases have f >= 1."""
        Fc, f, q = self.Fc, self.f, self.q
        e = math.exp(v)
        return 1.5 * v - (q + 3) / 2 * math.log1p(e) - (q + f - 1) / 2 * math.log1p(q * Fc / (f * (1 + e)))

    def integral(self, t, sign):
        Fc, f, q, nu = self.Fc, self.f, self.q, self.nu

        def integrand(v):
            e = math.exp(v)
            y = sign * t * math.sqrt((f + q) * e / (f * (1 + e) + q * Fc))
            density = math.exp(self.logc - (nu + 1) / 2 * math.log1p(y * y / nu))
            w = density * (nu + y * y) / (nu - 1) + y * special.stdtr(nu, y)
            return math.exp(self.log_base(v) - self.scale) * w if w > 0 else 0.0

        # A rough pass sets the absolute tolerance of the fine one at 1e-14 of the whole.
        panels = list(zip(self.points[:-1], self.points[1:]))
        rough = sum(integrate.quad(integrand, a, b, epsabs=0, epsrel=1e-8, limit=400)[0] for a, b in panels)
        return sum(integrate.quad(integrand, a, b, epsabs=1e-14 * rough, epsrel=1e-12, limit=400)[0]
                   for a, b in panels)

    def log_ratio(self, t):
        d = self.integral(t, -1)
        # D below the double range (W(-t) < 1e-308 near t = 40 at large f): the
        # ratio is beyond any k-ratio.
        return math.log(self.integral(t, 1)) - math.log(d) if d > 0 else math.inf


def critical_t(Fc, f, q, K):
    w = Waller(Fc, f, q)
    g = lambda t: w.log_ratio(t) - math.log(K)
    if g(1.0) >= 0:
        return 1.0
    if g(40.0) < 0:
        return 40.0
    return optimize.brentq(g, 1.0, 40.0, xtol=1e-15, rtol=1e-15, maxiter=200)


def cases():
    Ks = (50, 100, 500)
    Fs = (1e-3, 0.5, 2, 50, 1e4, 1e8)
    i = 0
    for q in (2, 5, 50, 200):
        for f in (1, 10, 1000, 10000, 100000, 1000000, 10000000):
            for Fc in Fs:
                yield Fc, f, q, Ks[i % 3]
                i += 1


if __name__ == "__main__":
    # QUADPACK flags roundoff on the far tail panels of D, where W(-y) is a
    # difference near zero; those panels weigh below 1e-14 of the whole.
    warnings.simplefilter("ignore", integrate.IntegrationWarning)
    for Fc, f, q, K in cases():
        print("%.17g %.17g %.17g %.17g %.17g" % (Fc, f, q, K, critical_t(Fc, f, q, K)), flush=True)
