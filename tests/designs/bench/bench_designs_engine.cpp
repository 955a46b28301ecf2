// Times plan generation, randomisation, saving and the field book for a large plan.
// Usage: bench_designs_engine OUT.fdt [BLOCKS TREATMENTS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "designs/block_plan.h"
#include "designs/field_book.h"
#include "designs/plan_file.h"

// Draws one randomised block plan with a single factor and the fixed seed 1, saves it, then builds
// its field book, reading a steady clock between the steps. By default the plan has 10 x 10000 =
// 100000 plots.
int main(int argc, char** argv) {
  using namespace ondrel::designs;
  using Clock = std::chrono::steady_clock;
  if (argc < 2) {
    std::fprintf(stderr, "uso: bench_designs_engine SAIDA.fdt [BLOCOS TRATAMENTOS]\n");
    return 2;
  }
  const std::string out = argv[1];
  // The two sizes are read separately, so giving only the first keeps 10000 treatments.
  const int blocks = argc > 2 ? std::atoi(argv[2]) : 10;
  const int treatments = argc > 3 ? std::atoi(argv[3]) : 10000;
  BlockDesignRequest r;
  r.layout = BlockLayout::Blocks;
  r.replications = blocks;
  r.plotFactors = {{"TRAT", treatments}};
  const auto t0 = Clock::now();
  const DesignPlan plan = DrawBlockPlan(r, 1);
  const auto t1 = Clock::now();
  SavePlanFile(out, plan);
  const auto t2 = Clock::now();
  // The book is built in memory and not written out, so its time excludes output.
  const std::string book = FieldBook(plan, out);
  const auto t3 = Clock::now();
  const auto ms = [](auto a, auto b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  std::printf(
      "plots %zu  draw %.1f ms  save %.1f ms  field book %.1f ms (%zu bytes)  total %.1f ms\n",
      plan.Records(), ms(t0, t1), ms(t1, t2), ms(t2, t3), book.size(), ms(t0, t3));
  return 0;
}
