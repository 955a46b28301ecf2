#pragma once

#include <QPointer>

class QWidget;

namespace ondrel::gui {

class TDialogodeanal;
class TForm_Est_Desc;
class TProcDesc;
class HistogramWindow;

// The descriptive-statistics dialogs the main menu created (singletons of the run).
struct DescriptiveDialogs {
  QPointer<TDialogodeanal> choice;
  QPointer<TForm_Est_Desc> typed;
  QPointer<TProcDesc> procedure;
  // The typed sample's chart while it is shown.
  HistogramWindow* typedChart = nullptr;
};
DescriptiveDialogs& DescriptiveForms();

// The typed-sample path: the entry dialog, the report into the current report
// window, then the chart window (modal).
void RunTypedSample(TForm_Est_Desc& form, QWidget* chartParent);

}  // namespace ondrel::gui
