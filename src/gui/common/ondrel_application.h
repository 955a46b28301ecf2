#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace ondrel::gui {

// The message shown when a fault ends what the user asked for: Portuguese, naming
// the cause in words a user can act on, with the technical text last.
std::string UnexpectedFaultMessage(const std::exception* fault);

// Ends a handler that failed: the busy cursors go, the fault hook runs (the unsaved
// reports are copied to the recovery folder) and the message box tells the user.
void ReportUnexpectedFault(const std::exception* fault);

// Run on every fault before its message (set by the program to save recovery
// copies; empty in tests that do not need it).
void SetFaultHook(std::function<void()> hook);

// The width a top-level window needs so the window manager can show its whole
// title, the program's name it appends and the title bar's buttons.
int WidthForTitle(const QWidget& window);

// The program's application object. Every event goes through one guard: no C++
// exception leaves an event handler (Qt cannot unwind through its own frames, and
// a nested dialog's event loop would be left broken), so a fault ends only the
// action that raised it and the program goes on. Top-level windows are widened,
// when they are shown, to show their whole title. The C library's numbers stay in
// the "C" locale whatever the user's language (the engines format with it).
class OndrelApplication : public QApplication {
  Q_OBJECT

 public:
  OndrelApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ondrel::gui
