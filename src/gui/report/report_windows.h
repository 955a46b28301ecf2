#pragma once

namespace ondrel::gui {

class ReportWindow;

// The shell's two global report references. The start-up report window exists from
// start-up (null only in tests that make none); the current report window is the one
// made by the latest "open numbered report" step, null before the first. Both read
// null once their window is destroyed. The main window sets them; dialogs read them
// without needing the main window.
ReportWindow* StartupReportWindow();
ReportWindow* CurrentReportWindow();
void SetStartupReportWindow(ReportWindow* w);
void SetCurrentReportWindow(ReportWindow* w);

// The hand-over of the procedures that collect their text in the start-up report
// window first ("Relatório" buttons, the end of the designs and descriptive chains):
// appends the start-up window's whole text to the current report window and clears
// the start-up window. Returns the current window for the caller to show; nothing
// happens and null is returned when either window is missing.
ReportWindow* HandStartupTextToCurrentReport();

}  // namespace ondrel::gui
