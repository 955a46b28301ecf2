#pragma once

#include <cstdint>
#include <optional>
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

// The replications 1..r of a lattice before the random relabelling; over them every
// pair of treatments shares a block at most once (checked on every plan; a plan
// that failed would throw RuntimeFault).
//
// Rectangular (k < s), treatments seen as k rows of s columns (row l, column c holds
// l*s + c + 1): replication 1 gives block j the column j; the others use the
// multipliers m of the field of s elements (s a prime power), block b holding in
// plot l the treatment of row l, column b + m*l. For a prime s that is the cyclic
// shift of column l by l blocks from one replication to the next. For other s, the
// multipliers modulo s that keep every pair apart (RectangularMultipliers).
//
// Square (k = s), treatments seen as a k x k array (row i, column j holds i*k + j + 1):
// replication 1 the rows, replication 2 the columns, and then the Latin squares
// L_m(i, j) = m*e(i) + e(j) for m = 1, 2, ..., k - 1 over the field of k elements
// (k a prime power), where e lists the field's elements as 0, 1, g, g^2, ...: block b
// holds, in plot i, the one treatment of row i with L_m = b. Mutually orthogonal
// Latin squares, so over the k + 1 replications every pair of treatments shares
// exactly one block. Other k have one Latin square, the cyclic (i + j) mod k.
//
// Throws RuntimeFault with LatticeReplicationsProblem's text when r is more than
// OrthogonalReplications(k, s), and when k > s.
std::vector<LatticeReplication> LatticeArrangements(int k, int s, int replications);

// How many replications of a k x s lattice the construction gives with every pair
// of treatments at most once in a block: k + 1 for a square of prime-power side (the
// most there can be), 3 for other squares (6x6 has no more); s for a rectangle with
// a prime-power s (the most there can be); fewer for other s. 0 when k > s or either
// is below 2.
int OrthogonalReplications(int k, int s);

// The refusal, naming why, of r replications of a k x s lattice when the
// construction has no plan in which every pair of treatments meets at most once.
std::optional<std::string> LatticeReplicationsProblem(int k, int s, int replications);

// Whether no two of the v treatments share a block more than once over the
// replications (and no block holds a treatment twice).
bool PairsMeetAtMostOnce(const std::vector<LatticeReplication>& reps, int v);

// The plan in standard order (replication, block, plot), plots numbered from the
// first plot number, then the treatments relabelled by a random permutation drawn
// with a generator seeded with `seed`. The prompter is not used: sizes without a
// balanced plan are refused by the checks (and throw here).
DesignPlan DrawLatticePlan(const LatticeRequest& request, std::uint64_t seed, Prompter& prompter);

// The random permutation of 1..v: v uniforms sorted ascending with their treatment
// numbers; entry t - 1 is the label given to treatment t.
std::vector<int> RandomRelabelling(int v, RandomSource& random);

}  // namespace ondrel::designs
