#!/usr/bin/env python3
"""Reference values of the noncentral t distribution far out in its tails, where
t^2/(df + t^2) rounds to 1 in long double. Run once; the values are copied into
tests/numerics/noncentral_test.cpp with this script named beside them.

P(T <= t) = integral over s > 0 of Phi(t s - delta) g(s) ds, with s = sqrt(V/df),
V ~ chi-square(df), g the density of s; mpmath at 40 digits.
"""
import mpmath as mp

mp.mp.dps = 40


def upper_tail(delta, df, t):
    delta, df, t = mp.mpf(delta), mp.mpf(df), mp.mpf(t)
    k = df / 2
    log_norm = mp.log(2) + k * mp.log(k) - mp.loggamma(k)

    def f(s):
        if s == 0:
            return mp.mpf(0)
        return mp.ncdf(delta - t * s) * mp.exp(log_norm + (df - 1) * mp.log(s) - df * s * s / 2)

    c = delta / t
    points = sorted({mp.mpf(0), c / 2, c, 2 * c, mp.mpf("0.5"), mp.mpf(1), mp.mpf(2), mp.mpf(5)})
    return mp.quad(f, [p for p in points if p >= 0] + [mp.inf])


for delta, df, t in [(30, 1, "5e9"), (30, 1, "2.4e11"), (0.5, 1, "6e9"), (1, 1, "1e10")]:
    print(delta, df, t, mp.nstr(upper_tail(delta, df, t), 20))
