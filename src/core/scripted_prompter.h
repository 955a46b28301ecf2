#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/prompter.h"

namespace ondrel {

// Answers from a script, in order, and records every message it was shown. Used by
// the batch tool (which answers "Yes" and "OK" unless told otherwise) and the tests.
class ScriptedPrompter : public Prompter {
 public:
  struct Shown {
    std::string kind;  // "warning", "information", "error", "yesno", ...
    std::string text;
  };

  // Queue answers. An answer is "yes", "no", "cancel", "ok", or any text for
  // InputText; a list answer queues a whole list for InputList.
  void Push(std::string answer) { answers_.push_back(std::move(answer)); }
  void PushList(std::vector<std::string> list) { lists_.push_back(std::move(list)); }
  // What to answer when the script is exhausted: "yes"/"ok" by default.
  void SetDefault(std::string answer) { default_ = std::move(answer); }

  const std::vector<Shown>& Messages() const { return shown_; }
  // The texts of every message shown, in order.
  std::vector<std::string> Texts() const;
  bool WasShown(const std::string& text) const;
  void ClearMessages() { shown_.clear(); }

  void Warning(const std::string& text) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;
  bool YesNo(const std::string& text) override;
  Answer YesNoCancel(const std::string& text) override;
  bool OkCancel(const std::string& text) override;
  std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial) override;
  std::optional<std::vector<std::string>> InputList(const std::string& caption,
                                                    const std::string& prompt,
                                                    std::size_t count) override;

 private:
  std::string Next();

  std::deque<std::string> answers_;
  std::deque<std::vector<std::string>> lists_;
  std::vector<Shown> shown_;
  std::string default_ = "yes";
};

}  // namespace ondrel
