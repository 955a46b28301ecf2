#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended.h"
#include "core/typed_input.h"

namespace ondrel::bootstrap {

enum class Method { Control, Tukey, Snk, ScottKnott };

inline constexpr std::size_t kPairLevelLimit = 200;
inline constexpr std::uint64_t kMaxResampledValues = 1'000'000'000;

// Everything one run of the bootstrap comparisons needs, already read and checked.
// The window and the batch tool fill it through the readers below, so both refuse
// the same input with the same message.
struct BootstrapRequest {
  std::string fileName;                      // printed after " Arquivo:  "
  std::size_t classColumn = 0;               // classification column of the table
  std::vector<std::size_t> responseColumns;  // analysed in column order
  Method method = Method::Control;
  std::string controlText = "1";  // the control treatment's name or number, as typed
  int decimals = 6;               // decimals of the names of numeric treatments
  long samples = 2000;            // B
  Extended alpha = 0.05L;
  std::uint64_t seed = 0;  // every bootstrap sample's stream is derived from it
  // Above this many treatments the all-pairs forms leave out what grows with the
  // square of the treatments (every sample's k(k-1)/2 statistics, the probability
  // table, SNK's per-span critical values): at 10^4 treatments that is 5 x 10^7 pairs
  // a sample and gigabytes of report. 0 keeps every pair whatever it costs.
  std::size_t pairLevelLimit = kPairLevelLimit;
  // Scott-Knott draws every partition's group again in each sample; past this many
  // values in all its partitions are left out. 0: no limit.
  std::uint64_t maxResampledValues = kMaxResampledValues;
};

inline constexpr long kMaxSamples = 1000000;
inline constexpr int kMaxDecimals = 18;

inline constexpr const char* kNoTableMessage =
    "Você precisa associar um arquivo e uma variável antes.";
inline constexpr const char* kDecimalsMessage =
    "Casas decimais: digite um número inteiro de 0 a 18.";

// Decimals typed in "Casas decimais": 6 when the text is no integer; nullopt when it
// is an integer outside 0..18.
std::optional<int> ReadDecimals(std::string_view text);

// The significance level typed in "Nível nominal de significância" ("." or ","):
// 0.05 when unreadable, kept within [1e-4, 0.9999].
inline Extended ReadAlpha(std::string_view text) {
  return ReadSignificanceLevel(text, kBootstrapAlpha).value;
}

// Number of bootstrap samples typed by the user. Refuses (message in *error) an
// unreadable number, B < 1, B above kMaxSamples, and a B below SmallestSamples.
std::optional<long> ReadSamples(std::string_view text, Extended alpha, std::string* error);

// Position l (counted from 1) and weight g of the (1 - alpha) bootstrap quantile of
// B sorted values: value = (1 - g) s_l + g s_(l+1).
struct QuantileIndex {
  long l = 0;
  Extended g = 0;
};
QuantileIndex QuantileIndexOf(long samples, Extended alpha);
// The smallest usable B: at least 1/alpha (fewer samples cannot give a probability
// between 0 and alpha), and with a quantile index of at least 1.
long SmallestSamples(Extended alpha);

// The (1 - alpha) quantile of values sorted ascending (at least QuantileIndex.l of
// them, and one more when g > 0).
Extended BootstrapQuantile(const std::vector<Extended>& sorted, Extended alpha);

}  // namespace ondrel::bootstrap
