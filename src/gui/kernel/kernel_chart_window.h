#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>

#include "gui/kernel/kernel_session.h"

class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QLabel;
class QValueAxis;

namespace ondrel::gui {

class KernelChoiceDialog;

// The chart window of the kernel density: the curve, the controls that re-estimate it
// (h, number of points, kernel and rule, column) and the ones that dress, copy and
// save the chart.
class KernelChartWindow : public QDialog {
  Q_OBJECT

 public:
  KernelChartWindow(KernelSession& session, KernelChoiceDialog& choice, QWidget* parent = nullptr);

  // Estimates with the session's request and redraws; a refusal shows its message
  // and keeps the curve drawn before. Returns true when a new curve was drawn.
  bool Reestimate();
  // Empties the curve (closing the window does this too).
  void ClearSeries();
  // Fills the column list (the first field selected).
  void SetFields(const QStringList& names);

  // Dialog hooks, replaced by the tests.
  std::function<std::optional<QFont>(const QFont& initial)> chooseFont;
  std::function<std::optional<QColor>(const QColor& initial, const QString& title)> chooseColor;
  // Called with the index chosen in the column list (the dialog follows it).
  std::function<void(int)> onFieldChosen;

  // The controls, by their names.
  QChartView* chartView;
  QChart* chart;
  QLineSeries* curve;
  QValueAxis* axisX;
  QValueAxis* axisY;
  QPushButton* bandwidthButton;
  QLineEdit* bandwidthEdit;
  QPushButton* pointCountButton;
  QLineEdit* pointCountEdit;
  QPushButton* chooseKernelButton;
  QComboBox* columnCombo;
  QPushButton* estimateButton;
  QPushButton* rotateXButton;
  QPushButton* titleButton;
  QPushButton* xTitleButton;
  QPushButton* yTitleButton;
  QLineEdit* titleEdit;
  QPushButton* xFontButton;
  QPushButton* yFontButton;
  QPushButton* xTitleFontButton;
  QPushButton* yTitleFontButton;
  QPushButton* gradientButton;
  QPushButton* backgroundButton;
  QCheckBox* raisedCheck;
  QPushButton* legendButton;
  QLabel* labelSizeLabel;
  QLineEdit* labelSizeEdit;
  QSpinBox* labelSizeSpin;
  QPushButton* yTicksButton;
  QPushButton* copyButton;
  QPushButton* saveButton;
  QPushButton* finishButton;

  // The handlers, one per control.
  void ApplyTypedBandwidth();
  void ChangePointCount();
  void ChooseKernelAgain();
  void EstimateChosenColumn();
  void RotateXLabels();
  void SetTitle(int which);  // 0 chart, 1 bottom axis, 2 left axis
  void ChooseAxisFont(bool bottom, bool title);
  void ApplyGradientBackground();
  void ChooseBackgroundColour();
  void ToggleRaisedLook();
  void ToggleLegend();
  void SetLabelSize(int position);
  void RefineYTicks();
  void CopyToClipboard();
  void SaveChartFile();

  // Writes the chart at its size: PNG, SVG or PDF by the path's extension.
  bool SaveChart(const QString& path) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Draw(const kernel::DensityEstimate& e);
  char DecimalSeparator() const;

  KernelSession& session_;
  KernelChoiceDialog& choice_;
  QColor gradientStart_{Qt::white};
  QColor gradientEnd_{QColor(192, 192, 192)};
};

}  // namespace ondrel::gui
