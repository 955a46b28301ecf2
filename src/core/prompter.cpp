/*
 * Gives prompters without dialogs of their own a fallback: list entry is declined at once, and
 * choosing an item is built on the virtual InputText and Warning.
 */
#include "core/prompter.h"

#include <algorithm>

#include "core/number_text.h"

namespace ondrel {

std::optional<std::vector<std::string>> Prompter::InputList(const std::string&, const std::string&,
                                                            std::size_t) {
  return std::nullopt;
}

std::optional<std::size_t> Prompter::ChooseItem(const std::string& caption,
                                                const std::string& prompt,
                                                const std::vector<std::string>& items,
                                                std::size_t initial) {
  std::string listed = prompt;
  for (std::size_t i = 0; i < items.size(); ++i)
    listed += "\r" + std::to_string(i + 1) + " = " + items[i];
  std::string typed = initial < items.size() ? items[initial] : std::string();
  // Asked again until the answer names an item: a typing slip is no reason to give up.
  for (;;) {
    const std::optional<std::string> answer = InputText(caption, listed, typed);
    if (!answer) return std::nullopt;
    // Text is matched before position: with the items "5" and "1", typing 1 returns index 1, not
    // 0.
    const auto named = std::find(items.begin(), items.end(), *answer);
    if (named != items.end()) return static_cast<std::size_t>(named - items.begin());
    // The test for at least 1 precedes the cast, so a negative number cannot turn into a large
    // unsigned one.
    if (const std::optional<long long> n = ParseWholeNumber(*answer);
        n && *n >= 1 && static_cast<unsigned long long>(*n) <= items.size())
      return static_cast<std::size_t>(*n - 1);
    Warning("\"" + *answer + "\" não está na lista.");
    // The box opens again with the rejected text, ready to be corrected.
    typed = *answer;
  }
}

}  // namespace ondrel
