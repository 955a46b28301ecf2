#pragma once

#include <QString>

#include "comparisons/contrast_input.h"
#include "core/prompter.h"

class QWidget;

namespace ondrel::gui {

// The Prompter every window and engine run of the GUI uses. By default it shows
// message boxes and input boxes; the GUI tests install a ScriptedPrompter instead,
// so no test ever waits on a modal box.
Prompter& CurrentPrompter();
// Installs p (not owned) as the current prompter; nullptr restores the message boxes.
void SetPrompter(Prompter* p);

// Message boxes and input boxes parented to the active window; the contrast
// dialog for the coefficients of each contrast (src/gui/comparisons).
class MessageBoxPrompter : public Prompter, public comparisons::ContrastInput {
 public:
  void Warning(const std::string& text) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;
  bool YesNo(const std::string& text) override;
  Answer YesNoCancel(const std::string& text) override;
  bool OkCancel(const std::string& text) override;
  std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial) override;
  std::optional<std::size_t> ChooseItem(const std::string& caption, const std::string& prompt,
                                        const std::vector<std::string>& items,
                                        std::size_t initial) override;
  comparisons::ContrastAnswer AskContrast(const comparisons::ContrastRequest& request) override;
};

// UTF-8 engine text to a QString, with the message's "\r" as a line break.
QString MessageText(const std::string& text);
inline QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
inline std::string S(const QString& s) {
  return s.toStdString();
}

}  // namespace ondrel::gui
