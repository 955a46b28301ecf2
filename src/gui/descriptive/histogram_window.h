#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "descriptive/chart_points.h"

class QAbstractSeries;
class QAreaSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QCheckBox;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QRadioButton;
class QScatterSeries;
class QSpinBox;
class QValueAxis;

namespace ondrel::gui {

// The histogram and frequency-polygon window. One class serves both charts: the
// procedure's chart (objectName THistogramaPol, heights in percent, optional normal
// curve) and the typed sample's (TForm_est_Desc_graf, absolute frequencies).
class HistogramWindow : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { Procedure, TypedSample };

  explicit HistogramWindow(Kind kind, QWidget* parent = nullptr);

  // What to draw: the k + 2 points of the bars and polygon, the normal curve (empty
  // for none), and the chart title.
  void SetData(std::vector<descriptive::ChartPoint> points,
               std::vector<descriptive::ChartPoint> normal, const QString& title);

  QChart* Chart() const { return chart_; }
  // polygonSeries (the polygon) and normalSeries (the normal curve).
  QLineSeries* Polygon() const { return polygonSeries; }
  QLineSeries* NormalCurve() const { return normalSeries; }
  QChartView* View() const { return view_; }
  int LegendPosition() const { return legendPosition; }
  int XLabelsAngle() const;
  int YTitleAngle() const { return yTitleAngle_; }

  // Commands, named after their buttons.
  void ShowBarsOnly();
  void ShowPolygonOnly();
  void ShowBoth();
  void MoveLegend();
  void RotateXLabels();
  void RotateYTitle();
  // Saves the chart as PNG (true) or SVG (false) to path; false when it cannot.
  bool SaveChart(const QString& path, bool png) const;
  void CopyToClipboard() const;

  // Legend position: 1 top, 2 right, 3 bottom, 4 left.
  int legendPosition = 1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Redraw();
  void Print();
  void Save();
  void ChooseFont(int target);
  void ApplyLegendPosition();
  void SetPolygonVisible(bool on);
  void SetBarsVisible(bool on);

  Kind kind_;
  std::vector<descriptive::ChartPoint> points_;
  std::vector<descriptive::ChartPoint> normal_;
  QChart* chart_;
  QChartView* view_;
  QLineSeries* barTop_;
  QLineSeries* barBase_;
  QAreaSeries* histogramSeries;
  QScatterSeries* marks_;
  QLineSeries* polygonSeries;
  QLineSeries* normalSeries;
  QCategoryAxis* axisX_;
  QValueAxis* axisY_;
  QColor barColor_;
  QColor lineColor_;
  bool gradient_ = false;
  int yTitleAngle_ = 0;

 public:
  QRadioButton* histogramRadio;
  QRadioButton* polygonRadio;
  QRadioButton* bothRadio;
  QPushButton* histogramColourButton;
  QPushButton* polygonColourButton;
  QCheckBox* frequencyMarksCheck;
  QPushButton* legendPositionButton;
  QPushButton* legendButton;
  QLineEdit* titleEdit;
  QPushButton* titleButton;
  QPushButton* xTitleButton;
  QPushButton* yTitleButton;
  QPushButton* rotateYButton;
  QPushButton* alternateYButton;
  QPushButton* rotateXButton;
  QPushButton* backgroundButton;
  QPushButton* gradientButton;
  QPushButton* xFontButton;
  QPushButton* yFontButton;
  QPushButton* xTitleFontButton;
  QPushButton* yTitleFontButton;
  QPushButton* titleFontButton;
  QLineEdit* labelSizeEdit;
  QSpinBox* labelSizeSpin;
  QRadioButton* portraitRadio;
  QRadioButton* landscapeRadio;
  QPushButton* printButton;
  QPushButton* copyButton;
  QPushButton* saveButton;
  QPushButton* closeButton;
};

}  // namespace ondrel::gui
