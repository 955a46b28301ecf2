/*
 * Supplies one contrast per call, from a prompter or from lists given ahead, and signals the end
 * through finish.
 */
#include "comparisons/contrast_input.h"

#include "comparisons/contrast_entries.h"

namespace ondrel::comparisons {

ContrastAnswer AskContrast(Prompter& prompter, const ContrastRequest& request) {
  // A prompter may forward to another, so the chain is walked and the first that implements
  // ContrastInput answers.
  for (Prompter* p = &prompter; p != nullptr; p = p->Forwarded()) {
    if (auto* input = dynamic_cast<ContrastInput*>(p)) return input->AskContrast(request);
  }
  const auto list = prompter.InputList(
      kContrastCaption, request.sourceName + "\r" + request.thirdLabel, request.levelLabels.size());
  ContrastAnswer answer;
  if (!list) {
    answer.finish = true;
    return answer;
  }
  answer.entries = *list;
  return answer;
}

ContrastAnswer GivenContrast(const std::vector<std::vector<std::string>>& lists, int attempt) {
  // With two lists, attempts 0 and 1 return them and attempt 2 returns an empty list with finish
  // set.
  if (attempt >= 0 && static_cast<std::size_t>(attempt) < lists.size()) {
    return {lists[static_cast<std::size_t>(attempt)], false};
  }
  return {{}, true};
}

}  // namespace ondrel::comparisons
