#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>

#include "descriptive/descriptive_run.h"
#include "gui/report/report_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ondrel::gui {

class TableSource;
class PercentileOptionsDialog;
class MeanTestOptionsDialog;
class FrequencyOptionsDialog;
class ByVariableDialog;
class RecordRangeDialog;

// "Estatísticas descritivas" on the open table: columns, analyses, record range or
// by-variable; every "Analisar" ends in a new report window.
class DescriptiveProcedureDialog : public QDialog {
  Q_OBJECT

 public:
  DescriptiveProcedureDialog(TableSource& table, QWidget* parent = nullptr);

  // How a chart is shown; by default a modal histogram window. False when the user
  // closed it without "Sair" (Esc or the title bar): the charts of the remaining
  // samples are then skipped, as a by-variable can have a thousand of them.
  std::function<bool(const descriptive::ChartData&)> showChart;

  // The request "Analisar" builds from the dialog and its option dialogs.
  descriptive::DescriptiveRequest BuildRequest();

  void OpenTableFile();
  void Analyse();

  PercentileOptionsDialog* percentileOptions;
  MeanTestOptionsDialog* meanTestOptions;
  FrequencyOptionsDialog* frequencyOptions;
  ByVariableDialog* byVariable;
  RecordRangeDialog* recordRange;

  QPushButton* openFileButton;
  QListWidget* columnList;
  QLabel* alphaLabel;
  QLineEdit* alphaEdit;
  QLabel* decimalsLabel;
  QLineEdit* decimalsEdit;
  QCheckBox* histogramCheck;
  QCheckBox* normalityCheck;
  QCheckBox* percentilesCheck;
  QCheckBox* meanTestCheck;
  QCheckBox* frequencyCheck;
  QRadioButton* byVariableRadio;
  QRadioButton* recordRangeRadio;
  QPushButton* analyseButton;

  // The report windows made by "Analisar", numbered from 1 since the last activation.
  int reportCount = 0;
  QPointer<ReportWindow> lastReport;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TableSource& table_;
};

// Shows the procedure's histogram window for one sample (modal); true when it was
// left with "Sair".
bool ShowProcedureChart(const descriptive::ChartData& chart, QWidget* parent);

}  // namespace ondrel::gui
