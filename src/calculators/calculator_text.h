#pragma once

// Pieces shared by the calculators' report blocks.
#include <string>
#include <string_view>

namespace ondrel::calculators::detail {

inline constexpr std::size_t kDashWidth = 80;

// Appends line + CR LF to block.
inline void Line(std::string& block, std::string_view line) {
  block.append(line);
  block.append("\r\n");
}

inline std::string DashLine() {
  return std::string(kDashWidth, '-');
}

}  // namespace ondrel::calculators::detail
