// libFuzzer target of the regression term parser. Whatever the user types or pastes,
// parsing must end without a crash, a hang or a read out of bounds; a term that parses
// reads only columns that exist and evaluates without touching anything else.
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I src \
//     tests/fuzz/term_parser_fuzz.cpp src/regression/term_expression.cpp -o term_parser_fuzz
//   ./term_parser_fuzz -max_total_time=300 -dict=tests/fuzz/term_parser.dict
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "regression/term_expression.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Names that share starts, hold digits, blanks, operators or accents.
  static const std::vector<std::string> kAll = {"x",   "xy", "a1b2", "peso seco", "produção",
                                                "x-1", "V1", "_z",   "ab",        "y2"};
  const std::size_t count = data[0] % (kAll.size() + 1);
  const std::vector<std::string> names(kAll.begin(), kAll.begin() + static_cast<long>(count));
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto parsed = ondrel::regression::ParseTerm(text, names);
  if (!parsed.ok) {
    if (parsed.message.empty()) std::abort();
    return 0;
  }
  for (const std::size_t c : parsed.expression.Columns()) {
    if (c >= names.size()) std::abort();
  }
  std::vector<long double> values(names.size() + 1, 1.5L);
  (void)parsed.expression.Evaluate(values.data());
  const auto again = ondrel::regression::ParseTerm(text, names);
  if (!again.ok || again.expression.Program().size() != parsed.expression.Program().size()) {
    std::abort();
  }
  return 0;
}
