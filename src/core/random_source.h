#pragma once

#include <cstdint>
#include <random>

namespace ondrel {

// The program's one uniform generator. Seeded from the clock at start-up and when
// the dialogs that re-seed it open; a fixed seed makes runs repeatable for the
// tests and the batch tool's --seed.
class RandomSource {
 public:
  RandomSource();

  void SeedFromClock();
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // An integer in [0, bound); 0 when bound <= 0.
  std::int64_t Below(std::int64_t bound);
  // A real in [0, 1).
  double Uniform();

  std::mt19937_64& Engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace ondrel
