/*
 * Writes messages to standard error and answers Yes/No questions with the fixed reply, echoing
 * them first if asked.
 */
#include "cli/stderr_prompter.h"

#include <iostream>

namespace ondrel::cli {

bool StderrPrompter::YesNo(const std::string& text) {
  if (echoQuestions_) Show(text + (yes_ ? " Sim" : " Não"));
  return yes_;
}

void StderrPrompter::Show(std::string text) {
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  std::cerr << text << "\n";
}

}  // namespace ondrel::cli
