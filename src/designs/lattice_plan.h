#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/prompter.h"
#include "core/random_source.h"
#include "designs/design_plan.h"
#include "designs/design_request.h"

namespace ondrel::designs {

// One replication of a lattice: blocks[j][l] is the treatment (1..v) of plot l of
// block j, both from 0.
using LatticeReplication = std::vector<std::vector<int>>;

// The replications 1..r of a lattice before the random relabelling.
//
// Rectangular (k < s): replication 1 gives plot l of block j the treatment
// l*s + j + 1; each later one shifts column l of the previous one cyclically by l
// blocks.
//
// Square (k = s), treatments seen as a k x k array (row i, column j holds i*k + j + 1):
// replication 1 the rows, replication 2 the columns, and then the Latin squares
// L_m(i, j) = m*e(i) + e(j) for m = 1, 2, ..., k - 1 over the field of k elements
// (k prime or 4), where e lists the field's elements as 0, 1, g, g^2, ...: block b
// holds, in plot i, the one treatment of row i with L_m = b. Mutually orthogonal
// Latin squares, so over the k + 1 replications every pair of treatments shares
// exactly one block. Other k have one Latin square, the cyclic (i + j) mod k.
// Replications beyond the distinct arrangements reuse them from the first on.
std::vector<LatticeReplication> LatticeArrangements(int k, int s, int replications);

// How many replications of a k x s lattice are mutually orthogonal arrangements.
int OrthogonalReplications(int k, int s);

// The messages shown while replication 4 is built, when the construction has no
// further orthogonal arrangement for k (empty otherwise).
std::vector<std::string> LatticeBuildWarnings(int k, int s, int replications);

// The plan in standard order (replication, block, plot), plots numbered from the
// first plot number, then the treatments relabelled by a random permutation drawn
// with a generator seeded with `seed`. The build warnings go to `prompter`.
DesignPlan DrawLatticePlan(const LatticeRequest& request, std::uint64_t seed, Prompter& prompter);

// The random permutation of 1..v: v uniforms sorted ascending with their treatment
// numbers; entry t - 1 is the label given to treatment t.
std::vector<int> RandomRelabelling(int v, RandomSource& random);

}  // namespace ondrel::designs
