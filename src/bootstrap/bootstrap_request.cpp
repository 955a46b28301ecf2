/*
 * Reads and checks the numbers typed for a bootstrap run and finds quantiles among sorted
 * bootstrap values. The smallest accepted sample count is derived from the same index rule that
 * BootstrapQuantile uses, so a count that passes ReadSamples has a quantile to read at that alpha.
 */
#include "bootstrap/bootstrap_request.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/number_text.h"
#include "core/utf8.h"

namespace ondrel::bootstrap {

namespace {

// Accepts an optional sign and digits only, so "2.5" and a lone "-" give nullopt. The limit of 18
// characters keeps v below 10^18, which cannot overflow a long long.
std::optional<long long> ReadWhole(std::string_view text) {
  const std::string s = utf8::Trim(text);
  if (s.empty() || s.size() > 18) return std::nullopt;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return std::nullopt;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return s[0] == '-' ? -v : v;
}

}  // namespace

std::optional<int> ReadDecimals(std::string_view text) {
  const auto v = ReadWhole(text);
  if (!v) return 6;
  if (*v < 0 || *v > kMaxDecimals) return std::nullopt;
  return static_cast<int>(*v);
}

QuantileIndex QuantileIndexOf(long samples, Extended alpha) {
  Extended x = static_cast<Extended>(samples) * (1.0L - alpha);
  // 2000 * (1 - 0.05) is 1900 up to the rounding of 0.05; without this the 1900th
  // value would be mixed with a trace of the 1899th.
  const Extended nearest = std::round(x);
  if (std::fabs(x - nearest) <= 1e-9L * std::fmax(1.0L, x)) x = nearest;
  QuantileIndex q;
  // For 10 samples and alpha 0.25, x is 7.5, so l = 7 and g = 0.5: halfway between the 7th and 8th
  // values.
  q.l = static_cast<long>(std::floor(x));
  q.g = x - static_cast<Extended>(q.l);
  return q;
}

// alpha must lie strictly between 0 and 1. At 0.05 the result is 20; at 0.9999 the loop decides,
// raising b to 10000, where b * 0.0001 first reaches 1.
long SmallestSamples(Extended alpha) {
  // Fewer than 1/alpha samples cannot give any probability between 0 and alpha.
  Extended inverse = 1 / alpha;
  const Extended nearest = std::round(inverse);
  if (std::fabs(inverse - nearest) <= 1e-9L * inverse) inverse = nearest;
  long b = std::max(1L, static_cast<long>(std::ceil(inverse)));
  while (QuantileIndexOf(b, alpha).l < 1) ++b;
  return b;
}

std::optional<long> ReadSamples(std::string_view text, Extended alpha, std::string* error) {
  const auto v = ReadWhole(text);
  auto refuse = [error](std::string message) -> std::optional<long> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (!v) {
    return refuse("Número de reamostragens de bootstrap inválido: \"" + utf8::Trim(text) +
                  "\". Digite um número inteiro positivo.");
  }
  if (*v < 1) return refuse("O número de reamostragens de bootstrap deve ser pelo menos 1.");
  // The upper bound is checked before the cast because long may have only 32 bits.
  if (*v > kMaxSamples) {
    return refuse("O número de reamostragens de bootstrap deve ser no máximo " +
                  std::to_string(kMaxSamples) + ".");
  }
  const long b = static_cast<long>(*v);
  if (b < SmallestSamples(alpha)) {
    return refuse("Com esse nível de significância são necessárias pelo menos " +
                  std::to_string(SmallestSamples(alpha)) + " reamostragens de bootstrap.");
  }
  return b;
}

Extended BootstrapQuantile(const std::vector<Extended>& sorted, Extended alpha) {
  const QuantileIndex q = QuantileIndexOf(static_cast<long>(sorted.size()), alpha);
  // l counts from 1, hence the - 1. When g > 0, x lies below the number of values, so the
  // neighbour at index l exists.
  const Extended low = sorted[static_cast<std::size_t>(q.l - 1)];
  if (q.g == 0) return low;
  return (1.0L - q.g) * low + q.g * sorted[static_cast<std::size_t>(q.l)];
}

}  // namespace ondrel::bootstrap
