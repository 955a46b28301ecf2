#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "charts/chart.h"
#include "publication/analysis_charts.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace ondrel::gui {

// The charts of the analysis a report shows: the kind, the source and the analysed
// variable chosen from lists, the chart drawn by the same renderer that writes the
// files, and saved as PNG (300 dpi), SVG or PDF.
class AnalysisChartWindow : public QDialog {
  Q_OBJECT

 public:
  AnalysisChartWindow(std::shared_ptr<const publication::ChartSource> source,
                      QWidget* parent = nullptr);

  // The chart shown, when the choices give one.
  const std::optional<charts::Chart>& CurrentChart() const { return chart_; }
  // Why no chart is shown; empty when one is.
  QString Reason() const;

  // The save dialog, replaced by tests; nullopt on Cancel.
  std::function<std::optional<QString>()> saveFileName;

  QComboBox* kindBox = nullptr;
  QComboBox* sourceBox = nullptr;
  QComboBox* responseBox = nullptr;
  QLabel* picture = nullptr;
  QLabel* message = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* copyButton = nullptr;
  QPushButton* closeButton = nullptr;

 public slots:
  void OnChoiceChanged();
  void OnSave();
  void OnCopy();

 private:
  std::shared_ptr<const publication::ChartSource> source_;
  publication::AnalysisCharts charts_;
  std::optional<charts::Chart> chart_;
  QByteArray shown_;  // the PNG on screen
};

}  // namespace ondrel::gui
