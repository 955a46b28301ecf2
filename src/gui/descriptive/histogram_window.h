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
  // Series2 (the polygon) and Series3 (the normal curve).
  QLineSeries* Polygon() const { return Series2; }
  QLineSeries* NormalCurve() const { return Series3; }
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
  QAreaSeries* Series1;
  QScatterSeries* marks_;
  QLineSeries* Series2;
  QLineSeries* Series3;
  QCategoryAxis* axisX_;
  QValueAxis* axisY_;
  QColor barColor_;
  QColor lineColor_;
  bool gradient_ = false;
  int yTitleAngle_ = 0;

 public:
  QRadioButton* Ver_Series1;
  QRadioButton* Ver_Series2;
  QRadioButton* Ver_2Series;
  QPushButton* Bt_Cor;
  QPushButton* Bt_Cor2;
  QCheckBox* Ch_Mark;
  QPushButton* Bt_Legenda;
  QPushButton* Bt_lg;
  QLineEdit* Ed_tit;
  QPushButton* bt_title;
  QPushButton* Bt_tit_x;
  QPushButton* bt_tit_y;
  QPushButton* bt_rota10;
  QPushButton* bt_el_y;
  QPushButton* bt_x_rt;
  QPushButton* bt_corf;
  QPushButton* bt_degrade;
  QPushButton* bt_ti_x;
  QPushButton* bt_f_x;
  QPushButton* bt_fon_x;
  QPushButton* bt_fon_y;
  QPushButton* bt_f_tit;
  QLineEdit* ED_ls;
  QSpinBox* UD_ls;
  QRadioButton* Rd_Portrait;
  QRadioButton* Rd_Landscape;
  QPushButton* Bt_imprimir;
  QPushButton* Bt_CopToCli;
  QPushButton* Salvar;
  QPushButton* Bt_Sair;
};

}  // namespace ondrel::gui
