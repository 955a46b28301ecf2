#include "designs/lattice_plan.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/errors.h"
#include "designs/galois.h"

namespace ondrel::designs {
namespace {

LatticeReplication Grid(int s, int k) {
  return LatticeReplication(static_cast<std::size_t>(s),
                            std::vector<int>(static_cast<std::size_t>(k)));
}

// The multipliers m of the rectangular arrangements (block b holds, in plot l, the
// treatment of row l and column b + m*l, treatments seen as k rows of s columns).
// Two treatments of rows l != l' meet under m and m' only if (m - m')(l - l') = 0,
// so over a field (s a prime power) every m in 0..s-1 may join: each pair meets at
// most once. Modulo any other s, m and m' may both join only when no difference of
// rows 1..k-1 times m - m' is a multiple of s.
// At most `limit` of them (the replications asked for, and one more to tell that
// there are more): s may be large when k is small.
std::vector<int> RectangularMultipliers(int k, int s, int limit) {
  std::vector<int> chosen;
  const bool field = AsPrimePower(s).has_value();
  for (int m = 0; m < s && static_cast<int>(chosen.size()) < limit; ++m) {
    bool fits = true;
    for (const int other : chosen) {
      if (field) break;
      const int d = m - other;
      for (int rows = 1; rows < k && fits; ++rows) fits = (d * rows) % s != 0;
      if (!fits) break;
    }
    if (fits) chosen.push_back(m);
  }
  return chosen;
}

// Replication 1 gives plot l of block j the treatment l*s + j + 1 (multiplier 0);
// for a prime s each later one is the previous shifted cyclically, column l by l
// blocks, which is multiplier 1, 2, ... in turn.
std::vector<LatticeReplication> Rectangular(int k, int s, int replications) {
  const auto field = SmallField::Make(s);
  const std::vector<int> multipliers = RectangularMultipliers(k, s, replications);
  std::vector<LatticeReplication> reps;
  for (int r = 0; r < replications && r < static_cast<int>(multipliers.size()); ++r) {
    const int m = multipliers[static_cast<std::size_t>(r)];
    LatticeReplication a = Grid(s, k);
    for (int b = 0; b < s; ++b) {
      for (int l = 0; l < k; ++l) {
        const int column = field ? field->Add(b, field->Multiply(m, l)) : (b + m * l) % s;
        a[b][l] = l * s + column + 1;
      }
    }
    reps.push_back(std::move(a));
  }
  return reps;
}

// The distinct arrangements of a square lattice: rows, columns, Latin squares.
std::vector<LatticeReplication> SquareArrangements(int k) {
  std::vector<LatticeReplication> out;
  LatticeReplication rows = Grid(k, k);
  LatticeReplication cols = Grid(k, k);
  for (int j = 0; j < k; ++j) {
    for (int l = 0; l < k; ++l) {
      rows[j][l] = j * k + l + 1;
      cols[j][l] = l * k + j + 1;
    }
  }
  out.push_back(std::move(rows));
  out.push_back(std::move(cols));
  if (const auto field = SmallField::Make(k)) {
    const auto& e = field->Listing();
    for (int m = 1; m < k; ++m) {
      LatticeReplication a = Grid(k, k);
      for (int i = 0; i < k; ++i) {
        for (int j = 0; j < k; ++j) {
          const int b = field->Add(field->Multiply(m, e[i]), e[j]);
          a[b][i] = i * k + j + 1;
        }
      }
      out.push_back(std::move(a));
    }
  } else {
    LatticeReplication a = Grid(k, k);
    for (int i = 0; i < k; ++i) {
      for (int j = 0; j < k; ++j) a[(i + j) % k][i] = i * k + j + 1;
    }
    out.push_back(std::move(a));
  }
  return out;
}

}  // namespace

int OrthogonalReplications(int k, int s) {
  if (k < 2 || s < 2 || k > s) return 0;
  if (k != s) {
    return AsPrimePower(s) ? s : static_cast<int>(RectangularMultipliers(k, s, s).size());
  }
  return AsPrimePower(k) ? k + 1 : 3;
}

std::optional<std::string> LatticeReplicationsProblem(int k, int s, int replications) {
  if (k < 2 || s < 2 || k > s) return std::nullopt;
  const int most = k == s ? OrthogonalReplications(k, s)
                   : AsPrimePower(s)
                       ? s
                       : static_cast<int>(RectangularMultipliers(k, s, replications + 1).size());
  if (replications <= most) return std::nullopt;
  const std::string size = std::to_string(k) + "x" + std::to_string(s);
  const std::string pairs =
      " repetições em que cada par de tratamentos fica no máximo uma vez no mesmo bloco";
  const std::string repeat = "\rPara mais repetições, repita o plano.";
  if (k == s) {
    if (AsPrimePower(k)) {
      return "Erro: um látice " + size + " admite no máximo " + std::to_string(most) + pairs +
             " (r <= k + 1)." + repeat;
    }
    if (k == 6) {
      return "Erro: não há dois quadrados latinos ortogonais de ordem 6: um látice 6x6 tem no "
             "máximo 3" +
             pairs + "." + repeat;
    }
    return "Erro: " + std::to_string(k) +
           " não é potência de primo, e sem o corpo de Galois dessa ordem o látice " + size +
           " é construído com no máximo 3" + pairs + "." + repeat;
  }
  if (AsPrimePower(s)) {
    return "Erro: um látice retangular " + size + " admite no máximo " + std::to_string(most) +
           pairs + " (r <= s)." + repeat;
  }
  return "Erro: " + std::to_string(s) +
         " não é potência de primo, e sem o corpo de Galois dessa ordem o látice retangular " +
         size + " é construído com no máximo " + std::to_string(most) + pairs + "." + repeat;
}

bool PairsMeetAtMostOnce(const std::vector<LatticeReplication>& reps, int v) {
  // Two treatments meet twice when they share a block in two replications: for each
  // pair of replications, no two treatments of one block of the first may fall in
  // one block of the second. The pairs of treatments themselves (v^2 / 2) are too
  // many to count at the largest plans.
  const auto n = static_cast<std::size_t>(v);
  std::vector<std::vector<int>> blockOf;
  for (const auto& rep : reps) {
    std::vector<int> where(n, -1);
    for (std::size_t b = 0; b < rep.size(); ++b) {
      for (const int t : rep[b]) {
        if (t < 1 || t > v || where[static_cast<std::size_t>(t - 1)] >= 0) return false;
        where[static_cast<std::size_t>(t - 1)] = static_cast<int>(b);
      }
    }
    blockOf.push_back(std::move(where));
  }
  for (std::size_t a = 0; a < reps.size(); ++a) {
    for (std::size_t c = a + 1; c < reps.size(); ++c) {
      std::vector<int> seenIn(reps[c].size(), -1);  // block of a that last used it
      for (std::size_t b = 0; b < reps[a].size(); ++b) {
        for (const int t : reps[a][b]) {
          const int other = blockOf[c][static_cast<std::size_t>(t - 1)];
          if (other < 0) continue;
          int& mark = seenIn[static_cast<std::size_t>(other)];
          if (mark == static_cast<int>(b)) return false;
          mark = static_cast<int>(b);
        }
      }
    }
  }
  return true;
}

std::vector<LatticeReplication> LatticeArrangements(int k, int s, int replications) {
  if (const auto problem = LatticeReplicationsProblem(k, s, replications)) {
    throw RuntimeFault(*problem);
  }
  if (k > s) throw RuntimeFault(msg::kKAboveS);
  std::vector<LatticeReplication> reps;
  if (k != s) {
    reps = Rectangular(k, s, replications);
  } else {
    auto basic = SquareArrangements(k);
    basic.resize(std::min(basic.size(), static_cast<std::size_t>(std::max(replications, 0))));
    reps = std::move(basic);
  }
  // Every plan drawn is checked, not only the constructions proved balanced.
  if (!PairsMeetAtMostOnce(reps, k * s)) {
    throw RuntimeFault("Erro: o plano do látice " + std::to_string(k) + "x" + std::to_string(s) +
                       " repete um par de tratamentos num bloco.");
  }
  return reps;
}

std::vector<int> RandomRelabelling(int v, RandomSource& random) {
  std::vector<std::pair<double, int>> draws(static_cast<std::size_t>(v));
  for (int t = 0; t < v; ++t) draws[static_cast<std::size_t>(t)] = {random.Uniform(), t + 1};
  std::sort(draws.begin(), draws.end());
  std::vector<int> labels(static_cast<std::size_t>(v));
  for (int t = 0; t < v; ++t)
    labels[static_cast<std::size_t>(t)] = draws[static_cast<std::size_t>(t)].second;
  return labels;
}

DesignPlan DrawLatticePlan(const LatticeRequest& request, std::uint64_t seed, Prompter&) {
  const int k = request.blockSize;
  const int s = request.blocks;
  const int r = request.replications;
  const auto reps = LatticeArrangements(k, s, r);

  RandomSource random;
  random.Seed(seed);
  const auto labels = RandomRelabelling(k * s, random);

  DesignPlan plan;
  plan.kind = PlanKind::Lattice;
  plan.seed = seed;
  plan.names = {"Parcelas", "Repetições", "Blocos", "Tratamentos"};
  // Blocks are numbered within each replication; the analysis adjusts the treatment
  // means for them, recovering the information between blocks.
  plan.modelLines = {"Repetições", "Blocos(Repetições)", "Tratamentos"};
  const auto n =
      static_cast<std::size_t>(r) * static_cast<std::size_t>(s) * static_cast<std::size_t>(k);
  plan.columns.assign(4, std::vector<std::int64_t>(n));
  std::size_t x = 0;
  for (int rep = 0; rep < r; ++rep) {
    for (int j = 0; j < s; ++j) {
      for (int l = 0; l < k; ++l, ++x) {
        plan.columns[0][x] =
            static_cast<std::int64_t>(request.firstPlot) + static_cast<std::int64_t>(x);
        plan.columns[1][x] = rep + 1;
        plan.columns[2][x] = j + 1;
        plan.columns[3][x] = labels[static_cast<std::size_t>(reps[rep][j][l] - 1)];
      }
    }
  }
  return plan;
}

}  // namespace ondrel::designs
