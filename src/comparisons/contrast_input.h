#pragma once

// How the contrast procedure gets the coefficients of the next contrast: from the
// request when they were given ahead (the batch tool's), else from the user. A
// prompter that can show the contrast dialog (the GUI's) implements ContrastInput;
// any other prompter is asked through Prompter::InputList, one list per contrast,
// nullopt to finish.

#include <optional>
#include <string>
#include <vector>

#include "core/prompter.h"

namespace ondrel::comparisons {

// What the dialog shows.
struct ContrastRequest {
  std::string sourceName;                // Lb1: the model line
  std::string thirdLabel;                // Lb2: "Variável " + response, or "codificação " + code
  std::vector<std::string> levelLabels;  // LB_Niveis, in level order
  int line = 0;                          // model line and option slot being served
  int slot = 0;
  int attempt = 0;  // how many times this run of the procedure asked before (0 first)
};

// What the user left the dialog with: the coefficients listed (as typed) and
// whether the procedure ends after them ("Finalizar", or the close box with an
// empty list).
struct ContrastAnswer {
  std::vector<std::string> entries;
  bool finish = false;
};

class ContrastInput {
 public:
  virtual ~ContrastInput() = default;
  virtual ContrastAnswer AskContrast(const ContrastRequest& request) = 0;
};

// Asks `prompter`: through its ContrastInput when it has one, else InputList
// (caption "Contrastes ", prompt "source\rthird label", count = levels), a list
// being a new contrast and nullopt the end.
ContrastAnswer AskContrast(Prompter& prompter, const ContrastRequest& request);

// The answer of attempt `attempt` when the contrasts were given ahead of the run
// (the request's): the next list, then the end.
ContrastAnswer GivenContrast(const std::vector<std::vector<std::string>>& lists, int attempt);

}  // namespace ondrel::comparisons
