/*
 * Keeps no text of its own: the buffer is the content of the start-up report window, looked up
 * again on each call, and a null window turns clearing and appending into no-ops. Text is appended
 * there and later handed to the current report window, which is then brought forward. Calculations
 * run inside a guard that reports exceptions through the current prompter.
 */
#include "gui/calculators/collecting_buffer.h"

#include <QApplication>
#include <exception>

#include "gui/common/gui_prompter.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"

namespace ondrel::gui {

void ClearCollectingBuffer() {
  if (ReportWindow* startup = StartupReportWindow()) startup->ClearReport();
}

void AppendToCollectingBuffer(const std::string& text) {
  if (ReportWindow* startup = StartupReportWindow(); startup != nullptr && !text.empty()) {
    startup->AppendReport(text);
  }
}

void HandOverCollectedText() {
  if (ReportWindow* current = HandStartupTextToCurrentReport()) {
    BringReportToFront(current);
  }
}

void AppendToCurrentReport(const std::string& text) {
  if (ReportWindow* current = CurrentReportWindow(); current != nullptr && !text.empty()) {
    current->AppendReport(text);
  }
}

void RunGuarded(const std::function<void()>& work, bool busy) {
  struct Cursor {
    bool on;
    explicit Cursor(bool b) : on(b) {
      if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Cursor() {
      if (on) QApplication::restoreOverrideCursor();
    }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
  };
  std::string error;
  {
    // This block ends before the error box opens, so the wait cursor is already restored when the
    // user has to answer.
    const Cursor cursor(busy);
    try {
      work();
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (!error.empty()) CurrentPrompter().Error(error);
}

}  // namespace ondrel::gui
