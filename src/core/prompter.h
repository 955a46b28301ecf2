#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ondrel {

// Whatever an engine must ask or tell the user in the middle of a run. The GUI
// answers with message boxes and dialogs, the batch tool and the tests from a
// script. Texts are UTF-8; a "\r" inside a message is a line break.
class Prompter {
 public:
  enum class Answer { Yes, No, Cancel, Ok };

  virtual ~Prompter() = default;

  virtual void Warning(const std::string& text) = 0;
  virtual void Information(const std::string& text) = 0;
  virtual void Error(const std::string& text) = 0;
  virtual bool YesNo(const std::string& text) = 0;
  // Returns Yes, No or Cancel.
  virtual Answer YesNoCancel(const std::string& text) = 0;
  // Returns true for OK.
  virtual bool OkCancel(const std::string& text) = 0;
  // An input box: nullopt when the user cancels.
  virtual std::optional<std::string> InputText(const std::string& caption,
                                               const std::string& prompt,
                                               const std::string& initial) = 0;
  // A list of numbers typed as text, one entry per element (the coefficients of a
  // contrast, for instance): nullopt when the user finishes without a new list.
  virtual std::optional<std::vector<std::string>> InputList(const std::string& caption,
                                                            const std::string& prompt,
                                                            std::size_t count);
  // One of `items` (their index), `initial` chosen at first: nullopt when the user
  // cancels. By default an input box that takes an item's text or its position from 1.
  virtual std::optional<std::size_t> ChooseItem(const std::string& caption,
                                                const std::string& prompt,
                                                const std::vector<std::string>& items,
                                                std::size_t initial);
  // A prompter that passes everything on to another (one that also records what it
  // shows, say) names it here, so that an engine looking for a richer way of asking
  // (a dialog of its own) finds it behind the wrapper.
  virtual Prompter* Forwarded() { return nullptr; }
};

}  // namespace ondrel
