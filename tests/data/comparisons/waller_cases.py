#!/usr/bin/python3
"""Waller-Duncan critical t and minimum difference of the trials in this folder.

The Bayes k-ratio rule's q is the numerator degrees of freedom of the source's F
(k - 1 for k means), the df that goes with F in the integrands (Waller and Duncan
1969). The analysis of variance is computed here from the data; the critical t
comes from the quadrature of tests/data/numerics/waller_duncan_reference.py
(SciPy's t distribution, QUADPACK, Brent), written from the published formula.

Run: /usr/bin/python3 waller_cases.py > waller_cases.txt
Each line: case Fc f q K t dms, then t_q=k (the number of means passed as q, the
value printed before).
"""
import csv
import importlib.util
import math
import os
import warnings

here = os.path.dirname(os.path.abspath(__file__))
module_spec = importlib.util.spec_from_file_location(
    "ref", os.path.join(here, "..", "numerics", "waller_duncan_reference.py"))
ref = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(ref)
warnings.simplefilter("ignore", ref.integrate.IntegrationWarning)


def read(name):
    with open(os.path.join(here, name), newline="") as f:
        return list(csv.DictReader(f, delimiter=";"))


def groups(rows, key):
    g = {}
    for r in rows:
        g.setdefault(key(r), []).append(float(r["y"]))
    return g


def ss_between(g):
    allv = [v for vs in g.values() for v in vs]
    mean = sum(allv) / len(allv)
    return sum(len(vs) * (sum(vs) / len(vs) - mean) ** 2 for vs in g.values())


K = 100.0
out = []
# One-way: trat with 3 levels, 10 records each.
rows = read("waller_one_way.csv")
g = groups(rows, lambda r: r["trat"])
sse = sum(sum((v - sum(vs) / len(vs)) ** 2 for v in vs) for vs in g.values())
f_err = len(rows) - len(g)
qme = sse / f_err
k = len(g)
F = ss_between(g) / (k - 1) / qme
t = ref.critical_t(F, f_err, k - 1, K)
old = ref.critical_t(F, f_err, k, K)
out.append(("one_way", F, f_err, k - 1, K, t, t * math.sqrt(2 * qme / 10), old))
# Completely randomised 2 x 3 factorial, 4 records per cell, model A, B, A*B; the
# split of B within each level of A against the residual.
rows = read("waller_split.csv")
cells = groups(rows, lambda r: (r["A"], r["B"]))
sse = sum(sum((v - sum(vs) / len(vs)) ** 2 for v in vs) for vs in cells.values())
f_err = len(rows) - len(cells)
qme = sse / f_err
for a in ("1", "2"):
    g = {b: vs for (aa, b), vs in cells.items() if aa == a}
    k = len(g)
    F = ss_between(g) / (k - 1) / qme
    t = ref.critical_t(F, f_err, k - 1, K)
    old = ref.critical_t(F, f_err, k, K)
    out.append(("split_A" + a, F, f_err, k - 1, K, t, t * math.sqrt(2 * qme / 4), old))
for case in out:
    print("%s %.17g %d %d %g %.17g %.17g %.17g" % case)
