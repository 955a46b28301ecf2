#pragma once

#include <QIcon>

namespace ondrel::gui {

// The report toolbar's pictures, drawn here so the toolbar looks the same whatever
// icon theme the desktop has (or none, as under a virtual display).
enum class ReportIcon {
  Open,
  SaveAs,
  Print,
  Undo,
  Cut,
  Copy,
  Paste,
  Bold,
  Italic,
  Underline,
  AlignLeft,
  AlignCenter,
  AlignRight,
  Bullets
};

QIcon MakeReportIcon(ReportIcon kind);

}  // namespace ondrel::gui
