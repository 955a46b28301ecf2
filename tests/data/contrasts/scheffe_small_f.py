#!/usr/bin/env python3
"""Exact Scheffé probabilities of contrasts whose Scheffé F lies at or below 1.

Run: python3 scheffe_small_f.py > scheffe_small_f.csv  (needs mpmath).

For four means with r_h = 1, Ŷ = Σ_{c>0} c·ȳ/P + Σ_{c<0} c·ȳ/N,
V = (Σ_{c>0} c²/P² + Σ_{c<0} c²/N²)·QME, F_S = Ŷ²/((k − 1)·V) and the exact
probability P(F(k − 1, ν) > F_S) = I_{ν/(ν + (k−1)F_S)}(ν/2, (k − 1)/2), the
regularised incomplete beta function, evaluated at 30 digits.
"""
import mpmath as mp

mp.mp.dps = 30

CASES = [
    # means, coefficients, QME, error df
    ((12, 10, 10.5, 11), (3, -1, -1, -1), "0.912", 8),
    ((10, 10.5, 11, 10.25), (1, -1, 0, 0), "2", 10),
    ((5, 5.1, 4.9, 5.05), (1, 1, -1, -1), "0.5", 3),
    ((20, 21, 19, 20.5), (1, 0, 0, -1), "4", 1),
    ((7, 7.2, 7.4, 7.6), (-3, -1, 1, 3), "1", 30),
]

print("m1,m2,m3,m4,c1,c2,c3,c4,qme,nu,prob_scheffe")
for means, coef, qme, nu in CASES:
    m = [mp.mpf(x) for x in means]
    c = [mp.mpf(x) for x in coef]
    P = sum(x for x in c if x > 0)
    N = -sum(x for x in c if x < 0)
    est = sum(ci * mi for ci, mi in zip(c, m) if ci > 0) / P + \
        sum(ci * mi for ci, mi in zip(c, m) if ci < 0) / N
    V = (sum(x * x for x in c if x > 0) / P**2 + sum(x * x for x in c if x < 0) / N**2) * mp.mpf(qme)
    k1 = len(m) - 1
    fs = est**2 / (k1 * V)
    assert fs <= 1, fs
    prob = mp.betainc(mp.mpf(nu) / 2, mp.mpf(k1) / 2, 0, nu / (nu + k1 * fs), regularized=True)
    print(",".join([*(str(x) for x in means), *(str(x) for x in coef), qme, str(nu),
                    mp.nstr(prob, 17)]))
