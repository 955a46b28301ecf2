#include "comparisons/contrast_input.h"

#include "comparisons/contrast_entries.h"

namespace ondrel::comparisons {

ContrastAnswer AskContrast(Prompter& prompter, const ContrastRequest& request) {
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
  if (attempt >= 0 && static_cast<std::size_t>(attempt) < lists.size()) {
    return {lists[static_cast<std::size_t>(attempt)], false};
  }
  return {{}, true};
}

void ContrastScript::Add(int line, std::vector<std::string> coefficients) {
  lists_.emplace_back(line, std::move(coefficients));
}

bool ContrastScript::Has(int line) const {
  for (const auto& l : lists_) {
    if (l.first == line) return true;
  }
  return false;
}

ContrastAnswer ContrastScript::AskContrast(const ContrastRequest& request) {
  int seen = 0;
  for (const auto& l : lists_) {
    if (l.first != request.line) continue;
    if (seen++ == request.attempt) return {l.second, false};
  }
  return {{}, true};
}

}  // namespace ondrel::comparisons
