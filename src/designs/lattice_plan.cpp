#include "designs/lattice_plan.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "designs/galois.h"

namespace ondrel::designs {
namespace {

constexpr const char* kGaloisSix =
    "Aviso: Devido as dificuldades dos Campos de Galois, os\ralgoritmos para obter mais de 3 "
    "repetições ortogonais em números não primos-produtos de primos\rou de potências de primos "
    "- não foram ainda implementados. Assim, o plano experimental é ótimo com as 3\rprimeiras "
    "repetições e sub-ótimo se forem consideras as demais repetições!";
constexpr const char* kSixImpossible =
    "Aviso: Devido as propriedade dos Campos de Galois, a\robtenção de mais de 3 repetições "
    "ortogonais em látice 6x6 é impossível\rUse as primeiras 3 repetições para plano ótimo e "
    "sub-ótimo se forem consideras as demais repetições!";
constexpr const char* kGaloisPower =
    "Aviso: Devido as dificuldades dos Campos de Galois, os\ralgoritmos para obter mais de 3 "
    "repetições ortogonais em potências de primo\rnão foram ainda implementados. Assim, o "
    "plano experimental é ótimo com as 3\rprimeiras repetições e sub-ótimo se forem "
    "consideras as demais repetições!";
constexpr const char* kTenImpossible =
    "Aviso: Devido as propriedade dos Campos de Galois, a\robtenção de mais de 3 repetições "
    "ortogonais em látice 10x10 é impossível\rUse as primeiras 3 repetições para plano ótimo e "
    "sub-ótimo se forem consideras as demais repetições!";

LatticeReplication Grid(int s, int k) {
  return LatticeReplication(static_cast<std::size_t>(s),
                            std::vector<int>(static_cast<std::size_t>(k)));
}

std::vector<LatticeReplication> Rectangular(int k, int s, int replications) {
  std::vector<LatticeReplication> reps;
  LatticeReplication a = Grid(s, k);
  for (int j = 0; j < s; ++j) {
    for (int l = 0; l < k; ++l) a[j][l] = l * s + j + 1;
  }
  reps.push_back(a);
  for (int r = 1; r < replications; ++r) {
    LatticeReplication next = Grid(s, k);
    for (int j = 0; j < s; ++j) {
      for (int l = 0; l < k; ++l) next[j][l] = reps.back()[(j + l) % s][l];
    }
    reps.push_back(std::move(next));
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
  if (k != s) return 0;
  return SmallField::Make(k) ? k + 1 : 3;
}

std::vector<LatticeReplication> LatticeArrangements(int k, int s, int replications) {
  if (k != s) return Rectangular(k, s, replications);
  const auto basic = SquareArrangements(k);
  std::vector<LatticeReplication> reps;
  for (int r = 0; r < replications; ++r)
    reps.push_back(basic[static_cast<std::size_t>(r) % basic.size()]);
  return reps;
}

std::vector<std::string> LatticeBuildWarnings(int k, int s, int replications) {
  if (k != s || replications < 4 || SmallField::Make(k)) return {};
  if (k <= 7) return {kGaloisSix, kSixImpossible};  // k = 6
  std::vector<std::string> w{kGaloisPower};
  if (k == 10) w.emplace_back(kTenImpossible);
  return w;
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

DesignPlan DrawLatticePlan(const LatticeRequest& request, std::uint64_t seed, Prompter& prompter) {
  const int k = request.blockSize;
  const int s = request.blocks;
  const int r = request.replications;
  for (const auto& w : LatticeBuildWarnings(k, s, r)) prompter.Warning(w);
  const auto reps = LatticeArrangements(k, s, r);

  RandomSource random;
  random.Seed(seed);
  const auto labels = RandomRelabelling(k * s, random);

  DesignPlan plan;
  plan.kind = PlanKind::Lattice;
  plan.seed = seed;
  plan.names = {"Parcelas", "Repetições", "Blocos", "Tratamentos"};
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
