#include "core/prompter.h"

namespace ondrel {

std::optional<std::vector<std::string>> Prompter::InputList(const std::string&, const std::string&,
                                                            std::size_t) {
  return std::nullopt;
}

}  // namespace ondrel
