#!/usr/bin/env python3
"""Independent reference values for the example tables of data/exemplos.

Exact rational arithmetic (fractions) on the decimal texts of the CSV files, with the
textbook formulas of each design written out directly (no inclusion-exclusion, no
shared code with the program): sums of squares of marginal means for the balanced
designs, the within-group formula for the nested one. The printed values are the
expected values of tests/anova/batch_golden_test.cpp.

Run: python3 tests/data/anova/reference_sums.py data/exemplos
"""
import sys
from fractions import Fraction as F
from collections import defaultdict
from math import sqrt


def load(path):
    with open(path, encoding='utf-8') as f:
        lines = [l.rstrip('\r\n') for l in f if l.strip()]
    head = lines[0].split(';')
    return head, [dict(zip(head, l.split(';'))) for l in lines[1:]]


def ss_means(rows, keys, y):
    """Σ n (mean_group − grand mean)² for the groups of the key tuple."""
    g = defaultdict(list)
    for r in rows:
        g[tuple(r[k] for k in keys)].append(F(r[y]))
    allv = [F(r[y]) for r in rows]
    m = sum(allv) / len(allv)
    return sum(len(v) * (sum(v) / len(v) - m) ** 2 for v in g.values()), len(g)


def total(rows, y):
    v = [F(r[y]) for r in rows]
    m = sum(v) / len(v)
    return sum((x - m) ** 2 for x in v), m, len(v)


def show(name, sq, gl):
    print(f"  {name:24s} gl={gl:3d} sq={float(sq):.12f}  qm={float(sq / gl) if gl > 0 else 0.0:.12f}")


def report(title, rows, y, sources, errors):
    print(title)
    tot, m, n = total(rows, y)
    done_sq, done_gl = 0, 0
    for name, sq, gl in sources:
        show(name, sq, gl)
        done_sq += sq
        done_gl += gl
    show("residual", tot - done_sq, n - 1 - done_gl)
    print(f"  total sq={float(tot):.12f} gl={n - 1} mean={float(m):.12f}")
    for name, sq, gl in errors + [("residual", tot - done_sq, n - 1 - done_gl)]:
        print(f"  CV {name}: {100 * sqrt(float(sq / gl)) / float(m):.6f}")


def interaction(rows, a, b, y):
    """Balanced two-way interaction: Σ n (ȳ_ab − ȳ_a − ȳ_b + ȳ)²."""
    cell, ma, mb = defaultdict(list), defaultdict(list), defaultdict(list)
    for r in rows:
        cell[(r[a], r[b])].append(F(r[y]))
        ma[r[a]].append(F(r[y]))
        mb[r[b]].append(F(r[y]))
    m = sum(F(r[y]) for r in rows) / len(rows)
    mean = lambda v: sum(v) / len(v)
    return sum(len(v) * (mean(v) - mean(ma[k[0]]) - mean(mb[k[1]]) + m) ** 2 for k, v in cell.items())


def main(folder):
    _, r = load(f"{folder}/dic_cultivares.csv")
    s, k = ss_means(r, ["cultivar"], "producao")
    report("dic_cultivares: cultivar", r, "producao", [("cultivar", s, k - 1)], [])

    _, r = load(f"{folder}/dbc_doses.csv")
    sb, kb = ss_means(r, ["bloco"], "altura")
    st, kt = ss_means(r, ["dose"], "altura")
    report("dbc_doses: bloco, dose", r, "altura", [("bloco", sb, kb - 1), ("dose", st, kt - 1)], [])

    _, r = load(f"{folder}/fatorial_3x4_blocos.csv")
    sb, kb = ss_means(r, ["bloco"], "peso")
    sa, ka = ss_means(r, ["adubo"], "peso")
    se, ke = ss_means(r, ["espacamento"], "peso")
    sae = interaction(r, "adubo", "espacamento", "peso")
    report("fatorial_3x4_blocos: bloco, adubo, espacamento, adubo*espacamento", r, "peso",
           [("bloco", sb, kb - 1), ("adubo", sa, ka - 1), ("espacamento", se, ke - 1),
            ("adubo*espacamento", sae, (ka - 1) * (ke - 1))], [])

    _, r = load(f"{folder}/parcelas_subdivididas.csv")
    sa, ka = ss_means(r, ["irrigacao"], "massa")
    sb, kb = ss_means(r, ["bloco"], "massa")
    se1 = interaction(r, "bloco", "irrigacao", "massa")
    sc, kc = ss_means(r, ["cultivar"], "massa")
    sac = interaction(r, "irrigacao", "cultivar", "massa")
    e1 = ("erro=bloco*irrigacao", se1, (kb - 1) * (ka - 1))
    report("parcelas_subdivididas: irrigacao, bloco, erro=bloco*irrigacao, cultivar, irrigacao*cultivar",
           r, "massa", [("irrigacao", sa, ka - 1), ("bloco", sb, kb - 1), e1, ("cultivar", sc, kc - 1),
                        ("irrigacao*cultivar", sac, (ka - 1) * (kc - 1))], [e1])

    _, r = load(f"{folder}/aninhado_fazendas.csv")
    sr, kr = ss_means(r, ["regiao"], "ph_teor")
    groups = defaultdict(lambda: defaultdict(list))
    for row in r:
        groups[row["regiao"]][row["fazenda"]].append(F(row["ph_teor"]))
    sw, gw = 0, 0
    for cells in groups.values():
        allv = [x for v in cells.values() for x in v]
        ma = sum(allv) / len(allv)
        sw += sum(len(v) * (sum(v) / len(v) - ma) ** 2 for v in cells.values())
        gw += len(cells) - 1
    report("aninhado_fazendas: regiao, fazenda(regiao)", r, "ph_teor",
           [("regiao", sr, kr - 1), ("fazenda(regiao)", sw, gw)], [])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/exemplos")
