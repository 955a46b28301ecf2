/*
 * Walks the arguments with two indexes. Next() sets current_, while Value() and MoreValues()
 * advance only next_, so Arg() and the error messages still name the flag whose values are being
 * taken. ReadWholeNumber stands apart and parses digits with an overflow check.
 */
#include "cli/flag_reader.h"

#include <limits>

namespace ondrel::cli {

bool FlagReader::Next() {
  if (next_ >= args_.size()) return false;
  current_ = next_++;
  return true;
}

std::string FlagReader::Value() {
  if (next_ >= args_.size()) throw FlagError(MissingValue());
  return args_[next_++];
}

// Stops at the first "--" or at the end, and may return nothing. A value such as "-5" is taken, as
// it has a single dash.
std::vector<std::string> FlagReader::MoreValues() {
  std::vector<std::string> values;
  while (next_ < args_.size() && args_[next_].rfind("--", 0) != 0) values.push_back(args_[next_++]);
  return values;
}

std::optional<std::uint64_t> ReadWholeNumber(const std::string& text) {
  // 2^64 - 1 has 20 digits, so longer text is refused at once, even when it is padded with leading
  // zeros.
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto d = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, because unsigned arithmetic would wrap silently. With v at
    // 1844674407370955161, a digit 5 still fits and gives 2^64 - 1, while a 6 lowers the limit to
    // 1844674407370955160 and is refused.
    if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

}  // namespace ondrel::cli
