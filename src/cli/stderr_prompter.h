#pragma once

#include <optional>
#include <string>

#include "core/prompter.h"

namespace ondrel::cli {

// The batch tool's answer to what a window would ask: messages go to standard
// error with their line breaks, questions get one fixed answer (Yes and OK unless
// told otherwise), input boxes keep their initial text.
class StderrPrompter : public Prompter {
 public:
  // echoQuestions: a Yes/No question is written too, with the answer given.
  explicit StderrPrompter(bool yes = true, bool echoQuestions = false)
      : yes_(yes), echoQuestions_(echoQuestions) {}

  void Warning(const std::string& text) override { Tell(text); }
  void Information(const std::string& text) override { Tell(text); }
  void Error(const std::string& text) override { Tell(text); }
  bool YesNo(const std::string& text) override;
  Answer YesNoCancel(const std::string&) override { return yes_ ? Answer::Yes : Answer::No; }
  bool OkCancel(const std::string&) override { return yes_; }
  std::optional<std::string> InputText(const std::string&, const std::string&,
                                       const std::string& initial) override {
    return initial;
  }

  // Messages (warnings, information, errors) written so far.
  int Shown() const { return shown_; }

  // A message on standard error, each "\r" a line break.
  static void Show(std::string text);

 private:
  void Tell(const std::string& text) {
    ++shown_;
    Show(text);
  }

  bool yes_;
  bool echoQuestions_;
  int shown_ = 0;
};

}  // namespace ondrel::cli
