#pragma once

#include <cstdint>

namespace ondrel::bootstrap {

// The random stream of one bootstrap sample. Each sample seeds its own stream from
// the run's seed and its sample number, so a sample draws the same values whichever
// worker thread runs it, and a report depends on the seed alone. The generator is
// xoshiro256** (Blackman and Vigna, 2018), seeded through splitmix64 as its authors
// recommend: it is fast enough for the billion draws of a large Scott-Knott run and
// cheap to seed once per sample.
class SampleStream {
 public:
  SampleStream(std::uint64_t seed, std::uint64_t sample) {
    std::uint64_t x = seed ^ (0x9E3779B97F4A7C15ULL * (sample + 1));
    for (auto& s : s_) s = SplitMix(x);
    // A second round keeps nearby sample numbers from giving related states.
    x = s_[0] ^ s_[3];
    for (auto& s : s_) s ^= SplitMix(x);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
  }

  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }

  // 32 random bits; each 64-bit output gives two.
  std::uint32_t Next32() {
    if (haveSpare_) {
      haveSpare_ = false;
      return spare_;
    }
    const std::uint64_t v = Next();
    spare_ = static_cast<std::uint32_t>(v >> 32);
    haveSpare_ = true;
    return static_cast<std::uint32_t>(v);
  }

  // An integer uniform on [0, bound), bound >= 1, without bias (Lemire's
  // multiply-and-reject, ACM TOMACS 2019).
  std::uint32_t Below(std::uint32_t bound) {
    std::uint64_t m = static_cast<std::uint64_t>(Next32()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
      const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
      while (low < threshold) {
        m = static_cast<std::uint64_t>(Next32()) * bound;
        low = static_cast<std::uint32_t>(m);
      }
    }
    return static_cast<std::uint32_t>(m >> 32);
  }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  std::uint64_t s_[4];
  std::uint32_t spare_ = 0;
  bool haveSpare_ = false;
};

}  // namespace ondrel::bootstrap
