#include "core/radix_sort.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ondrel {
namespace {

// Maps a double's bits to an unsigned key with the same order: negative numbers
// have every bit flipped, positive ones only the sign bit.
unsigned long long Key(double d) {
  unsigned long long u = 0;
  std::memcpy(&u, &d, sizeof u);
  return (u & 0x8000000000000000ULL) ? ~u : (u | 0x8000000000000000ULL);
}

double Value(unsigned long long k) {
  const unsigned long long u = (k & 0x8000000000000000ULL) ? (k & ~0x8000000000000000ULL) : ~k;
  double d = 0;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

}  // namespace

void RadixSort(std::vector<double>& values, std::vector<unsigned long long>& keys,
               std::vector<unsigned long long>& scratch) {
  const std::size_t n = values.size();
  if (n < 2048) {
    std::sort(values.begin(), values.end());
    return;
  }
  constexpr int kBits = 11;
  constexpr int kPasses = 6;  // 66 bits cover the 64
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  keys.resize(n);
  scratch.resize(n);
  std::vector<std::array<std::size_t, kBuckets>> counts(kPasses);
  for (auto& c : counts) c.fill(0);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned long long k = Key(values[i]);
    keys[i] = k;
    for (int p = 0; p < kPasses; ++p) ++counts[p][(k >> (p * kBits)) & (kBuckets - 1)];
  }
  unsigned long long* from = keys.data();
  unsigned long long* to = scratch.data();
  for (int p = 0; p < kPasses; ++p) {
    auto& c = counts[static_cast<std::size_t>(p)];
    // A pass where every key shares the digit moves nothing.
    if (std::find(c.begin(), c.end(), n) != c.end()) continue;
    std::size_t sum = 0;
    for (auto& b : c) {
      const std::size_t t = b;
      b = sum;
      sum += t;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned long long k = from[i];
      to[c[(k >> (p * kBits)) & (kBuckets - 1)]++] = k;
    }
    std::swap(from, to);
  }
  for (std::size_t i = 0; i < n; ++i) values[i] = Value(from[i]);
}

}  // namespace ondrel
