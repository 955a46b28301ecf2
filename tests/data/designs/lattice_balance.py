#!/usr/bin/env python3
"""Balance of lattice plans, built here independently of the program.

Run: python3 lattice_balance.py > lattice_balance.csv   (standard library only)

For each size (k plots per block, s blocks per replication, r replications) the
script builds the plan from mutually orthogonal Latin squares over the field of s
elements, found here by brute force (the field is GF(p)[x] modulo the first monic
irreducible polynomial of degree q, irreducibility tested by trial division by
every monic polynomial of lower degree), treatments seen as k rows of s columns
(k = s: rows, columns and the k - 1 squares m*i + j; k < s: blocks b + m*l for
m = 0..s-1). It counts how many pairs of treatments share a block once, and how
many more than once, and gives the most replications with no pair twice:
  k = s, s a prime power: s + 1;   k < s, s a prime power: s
(each replication pairs s*C(k,2) treatments; the C(k,2)*s^2 pairs of different
rows, plus the s*C(s,2) of one row for squares, can each be used once).
The sizes of 6 (no pair of orthogonal Latin squares of order 6, Tarry 1900) have
3 for the square. Other non-prime-power sizes are not built here.

Also listed: the cyclic construction of old (each replication the previous one
shifted, column l by l blocks) for s = 4, k = 3, r = 3, which meets some pairs
twice and others never.
Columns: construction,k,s,r,pairs_once,pairs_twice_or_more,most_replications
"""
from itertools import combinations, product


def prime_power(n):
    for p in range(2, n + 1):
        if n % p == 0:
            q = 0
            while n % p == 0:
                n //= p
                q += 1
            return (p, q) if n == 1 else None
    return None


def poly_mod(a, m, p):
    """a modulo the monic m, coefficient lists low degree first."""
    a = a[:]
    while len(a) >= len(m):
        c = a[-1] % p
        shift = len(a) - len(m)
        for i, mi in enumerate(m):
            a[shift + i] = (a[shift + i] - c * mi) % p
        a.pop()
    return a


def field(s):
    p, q = prime_power(s)
    if q == 1:
        add = lambda a, b: (a + b) % p
        mul = lambda a, b: a * b % p
        return add, mul
    monics = lambda d: [list(c) + [1] for c in product(range(p), repeat=d)]
    for m in monics(q):
        irreducible = all(any(x % p for x in poly_mod(m, f, p))
                          for d in range(1, q // 2 + 1) for f in monics(d))
        if irreducible:
            break
    vec = lambda a: [(a // p ** i) % p for i in range(q)]
    code = lambda v: sum((x % p) * p ** i for i, x in enumerate(v))

    def add(a, b):
        return code([x + y for x, y in zip(vec(a), vec(b))])

    def mul(a, b):
        va, vb = vec(a), vec(b)
        prod = [0] * (2 * q - 1)
        for i, x in enumerate(va):
            for j, y in enumerate(vb):
                prod[i + j] += x * y
        r = poly_mod([x % p for x in prod], m, p)
        return code(r + [0] * (q - len(r)))
    return add, mul


def square(k, r):
    add, mul = field(k)
    reps = [[[i * k + j for j in range(k)] for i in range(k)],
            [[i * k + j for i in range(k)] for j in range(k)]]
    for m in range(1, k):
        blocks = [[] for _ in range(k)]
        for i in range(k):
            for j in range(k):
                blocks[add(mul(m, i), j)].append(i * k + j)
        reps.append(blocks)
    return reps[:r]


def rectangular(k, s, r):
    add, mul = field(s)
    return [[[l * s + add(b, mul(m, l)) for l in range(k)] for b in range(s)]
            for m in range(r)]


def cyclic(k, s, r):
    reps = [[[l * s + j for l in range(k)] for j in range(s)]]
    for _ in range(1, r):
        prev = reps[-1]
        reps.append([[prev[(j + l) % s][l] for l in range(k)] for j in range(s)])
    return reps


def count(reps):
    met = {}
    for rep in reps:
        for block in rep:
            for a, b in combinations(sorted(block), 2):
                met[(a, b)] = met.get((a, b), 0) + 1
    return sum(1 for n in met.values() if n == 1), sum(1 for n in met.values() if n > 1)


print("construction,k,s,r,pairs_once,pairs_twice_or_more,most_replications")
print("cyclic,3,4,3,%d,%d,4" % count(cyclic(3, 4, 3)))
for s in (2, 3, 4, 5, 7, 8, 9, 16):
    print("galois,%d,%d,%d,%d,%d,%d" % (s, s, s + 1, *count(square(s, s + 1)), s + 1))
for s, k in ((4, 2), (4, 3), (5, 3), (8, 3), (8, 7), (9, 2), (9, 5), (16, 6), (25, 4), (27, 10)):
    print("galois,%d,%d,%d,%d,%d,%d" % (k, s, s, *count(rectangular(k, s, s)), s))
