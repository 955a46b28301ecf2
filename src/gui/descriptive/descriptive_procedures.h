#pragma once

#include <QPointer>

class QWidget;

namespace ondrel::gui {

class SampleSourceDialog;
class TypedSampleDialog;
class DescriptiveProcedureDialog;
class HistogramWindow;

// The descriptive-statistics dialogs the main menu created (singletons of the run).
struct DescriptiveDialogs {
  QPointer<SampleSourceDialog> choice;
  QPointer<TypedSampleDialog> typed;
  QPointer<DescriptiveProcedureDialog> procedure;
  // The typed sample's chart while it is shown.
  HistogramWindow* typedChart = nullptr;
};
DescriptiveDialogs& SharedDescriptiveDialogs();

// The typed-sample path: the entry dialog, the report into the current report
// window, then the chart window (modal).
void RunTypedSample(TypedSampleDialog& dialog, QWidget* chartParent);

}  // namespace ondrel::gui
