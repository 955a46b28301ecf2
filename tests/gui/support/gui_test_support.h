#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "core/scripted_prompter.h"
#include "gui/common/gui_prompter.h"

namespace ondrel::test {

// Installs a ScriptedPrompter for the life of a test, so every message box the
// windows raise is answered from the script and recorded.
class ScriptedPrompterScope {
 public:
  ScriptedPrompterScope() { gui::SetPrompter(&prompter); }
  ~ScriptedPrompterScope() { gui::SetPrompter(nullptr); }
  ScriptedPrompterScope(const ScriptedPrompterScope&) = delete;
  ScriptedPrompterScope& operator=(const ScriptedPrompterScope&) = delete;

  ScriptedPrompter prompter;
};

// Runs `action` as soon as the event loop is entered: the way to act on a modal
// dialog that the code under test opens with exec().
template <typename F>
void WhenModalOpens(F action) {
  QTimer::singleShot(0, [action]() mutable {
    QWidget* w = QApplication::activeModalWidget();
    action(w);
  });
}

// The child of `parent` with objectName `name`; fails the test when missing.
template <typename T>
T* Child(QObject* parent, const char* name) {
  T* w = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << "no child named " << name;
  return w;
}

}  // namespace ondrel::test
