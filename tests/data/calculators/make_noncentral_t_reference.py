#!/usr/bin/env python3
"""Makes noncentral_t_reference.csv: the noncentral rows of the t calculator at 40
digits (mpmath), where R's pt/qt with ncp stop at about 1e-12. Run once from this
folder; the test suite reads the CSV it writes and never runs this.

P(T > t) = integral over s > 0 of Phi(delta - t s) g(s) ds, with s = sqrt(V/df),
V ~ chi-square(df) and g the density of s; the quantile solves P(T > t) = p.
"""
import csv
from decimal import ROUND_HALF_EVEN, Decimal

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

    points = {mp.mpf(0), mp.mpf("0.5"), mp.mpf(1), mp.mpf(2), mp.mpf(5)}
    if t != 0 and delta / t > 0:
        c = delta / t
        points |= {c / 2, c, 2 * c}
    return mp.quad(f, sorted(points) + [mp.inf])


def quantile(delta, df, p):
    return mp.findroot(lambda t: upper_tail(delta, df, t) - mp.mpf(p), mp.mpf(delta) + 1)


def fixed14(v):
    return str(Decimal(mp.nstr(v, 35)).quantize(Decimal("1e-14"), rounding=ROUND_HALF_EVEN))


rows = [("probability", "1.5", "8", "2"), ("probability", "2", "20.5", "3"),
        ("probability", "-1", "5", "0.5"), ("quantile", "1.5", "8", "0.05"),
        ("quantile", "2", "30", "0.5"), ("quantile", "-0.5", "12.5", "0.9")]
with open("noncentral_t_reference.csv", "w", newline="") as out:
    w = csv.writer(out, lineterminator="\n")
    w.writerow(["calc", "mode", "f1", "f2", "f3", "f4", "value", "text14"])
    for mode, delta, df, x in rows:
        v = upper_tail(delta, df, x) if mode == "probability" else quantile(delta, df, x)
        w.writerow(["t", mode, delta, df, x, "", mp.nstr(v, 30), fixed14(v)])
