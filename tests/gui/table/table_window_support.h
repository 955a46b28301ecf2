#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <deque>
#include <optional>

#include "gui/support/gui_test_support.h"
#include "gui/table/file_dialogs.h"
#include "gui/table/table_model.h"
#include "gui/table/table_window.h"

namespace ondrel::test {

// Answers the table window's file dialogs from a queue: a path (with the filter
// index the user picked, when it matters) or Cancel. Records each dialog's title
// and filter index.
class ScriptedFileDialogsScope {
 public:
  struct Seen {
    QString title;
    QString filter;
    int filterIndex;
    bool save;
    QString fileName;  // the name the dialog proposed
  };

  ScriptedFileDialogsScope() {
    gui::SetFileDialogScript(
        [this](const gui::FileDialog& d) -> std::optional<gui::FileDialogAnswer> {
          seen.push_back({d.Title, d.Filter, d.FilterIndex, d.mode == gui::FileDialog::Mode::Save,
                          d.FileName});
          if (answers.empty()) return std::nullopt;
          auto a = answers.front();
          answers.pop_front();
          return a;
        });
  }
  ~ScriptedFileDialogsScope() { gui::SetFileDialogScript({}); }
  ScriptedFileDialogsScope(const ScriptedFileDialogsScope&) = delete;
  ScriptedFileDialogsScope& operator=(const ScriptedFileDialogsScope&) = delete;

  void Choose(const std::string& path, int filterIndex = 0) {
    answers.push_back(gui::FileDialogAnswer{QString::fromStdString(path), filterIndex});
  }
  void Cancel() { answers.push_back(std::nullopt); }

  std::deque<std::optional<gui::FileDialogAnswer>> answers;
  std::vector<Seen> seen;
};

// The grid's open cell editor, or nullptr. Editors closed earlier linger until
// their deferred deletion, which runs first.
inline QLineEdit* OpenEditor(gui::TableWindow& window) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return window.Grid()->viewport()->findChild<QLineEdit*>();
}

inline void Trigger(gui::TableWindow& window, const char* action) {
  QAction* a = Child<QAction>(&window, action);
  ASSERT_NE(a, nullptr);
  a->trigger();
}

}  // namespace ondrel::test
