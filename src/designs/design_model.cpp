#include "designs/design_model.h"

#include <cstdint>

namespace ondrel::designs {
namespace {

std::string Join(const std::vector<std::string>& names, std::uint32_t mask) {
  std::string term;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if ((mask >> i & 1u) == 0) continue;
    if (!term.empty()) term += '*';
    term += names[i];
  }
  return term;
}

int Bits(std::uint32_t mask) {
  int n = 0;
  for (; mask != 0; mask &= mask - 1) ++n;
  return n;
}

// Subsets of the factors (bit i = factor i) accepted by `keep`, by size and then in
// lexicographic order of the factor positions.
template <typename Keep>
std::vector<std::string> Terms(const std::vector<std::string>& names, Keep keep) {
  std::vector<std::string> lines;
  const std::uint32_t all = (std::uint32_t{1} << names.size()) - 1;
  for (int size = 1; size <= static_cast<int>(names.size()); ++size) {
    std::vector<std::uint32_t> masks;
    for (std::uint32_t m = 1; m <= all; ++m) {
      if (Bits(m) == size && keep(m)) masks.push_back(m);
    }
    // Lexicographic order of positions is the order of the bit-reversed masks.
    auto key = [&](std::uint32_t m) {
      std::uint32_t r = 0;
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (m >> i & 1u) r |= std::uint32_t{1} << (names.size() - 1 - i);
      }
      return r;
    };
    for (std::size_t a = 1; a < masks.size(); ++a) {
      for (std::size_t b = a; b > 0 && key(masks[b - 1]) < key(masks[b]); --b) {
        std::swap(masks[b - 1], masks[b]);
      }
    }
    for (const auto m : masks) lines.push_back(Join(names, m));
  }
  return lines;
}

}  // namespace

std::vector<std::string> BlockDesignModel(const BlockDesignRequest& request) {
  const bool blocks = request.layout == BlockLayout::Blocks;
  const bool split = !request.subplotFactors.empty();
  if (blocks && split && request.plotFactors.size() > 1) return {};

  std::vector<std::string> names;
  for (const auto& f : request.plotFactors) names.push_back(f.name);
  const std::size_t plot = names.size();
  for (const auto& f : request.subplotFactors) names.push_back(f.name);
  const std::uint32_t plotMask = (std::uint32_t{1} << plot) - 1;

  std::vector<std::string> lines;
  if (blocks) lines.push_back("Blocos");
  for (auto& t : Terms(names, [&](std::uint32_t m) { return (m & ~plotMask) == 0; })) {
    lines.push_back(std::move(t));
  }
  if (!split) return lines;
  const std::string plotTerm = Join(names, plotMask);
  // Whole plots are the blocks' plot-factor cells (DBC), or the replications within
  // each combination of the plot factors (DIC).
  lines.push_back(blocks ? "erro=Blocos*" + plotTerm : "erro=Repetições(" + plotTerm + ")");
  for (auto& t : Terms(names, [&](std::uint32_t m) { return (m & ~plotMask) != 0; })) {
    lines.push_back(std::move(t));
  }
  return lines;
}

}  // namespace ondrel::designs
