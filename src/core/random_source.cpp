#include "core/random_source.h"

#include <chrono>

namespace ondrel {

RandomSource::RandomSource() { SeedFromClock(); }

void RandomSource::SeedFromClock() {
  engine_.seed(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

std::int64_t RandomSource::Below(std::int64_t bound) {
  if (bound <= 0) return 0;
  std::uniform_int_distribution<std::int64_t> d(0, bound - 1);
  return d(engine_);
}

double RandomSource::Uniform() {
  // 53 random bits scaled into [0, 1): never 1.0, unlike generate_canonical on some
  // library versions.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace ondrel
