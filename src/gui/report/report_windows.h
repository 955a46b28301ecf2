#pragma once

#include <QList>

namespace ondrel::gui {

class ReportWindow;

// The shell's two global report references. The start-up report window exists from
// start-up (null only in tests that make none); the current report window is the one
// made by the latest "open numbered report" step, null before the first. Both read
// null once their window is destroyed. The main window sets them; dialogs read them
// without needing the main window.
//
// The start-up window is where many procedures write. Once the user has saved,
// opened or edited a report in it, it is the user's: the next read of
// StartupReportWindow() leaves it as an ordinary report window, untouched, and
// puts a new, empty start-up window in its place, so no procedure ever empties a
// report the user keeps.
ReportWindow* StartupReportWindow();
// The start-up window as it is, kept by the user or not: the one "Relatório" shows.
ReportWindow* StartupReportWindowToShow();
ReportWindow* CurrentReportWindow();
void SetStartupReportWindow(ReportWindow* w);
void SetCurrentReportWindow(ReportWindow* w);

// The hand-over of the procedures that collect their text in the start-up report
// window first ("Relatório" buttons, the end of the designs and descriptive chains):
// appends the start-up window's whole text to the current report window and clears
// the start-up window. Returns the current window for the caller to show; nothing
// happens and null is returned when either window is missing.
ReportWindow* HandStartupTextToCurrentReport();

// Every report window alive, oldest first. Report windows are top-level windows of
// their own (not kept above the main window), so this list, not the widget tree,
// is how the program finds them.
QList<ReportWindow*> AllReportWindows();
void RegisterReportWindow(ReportWindow* w);
// Destroys every report window (the end of the run).
void DeleteAllReportWindows();

// Puts a report in front of the user: shown, restored when minimised, raised and
// activated. Every procedure that writes a report shows it this way.
void BringReportToFront(ReportWindow* w);

}  // namespace ondrel::gui
