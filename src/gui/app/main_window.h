#pragma once

#include <QColor>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QChartView;
class QCloseEvent;
class QPieSeries;

namespace ondrel::gui {

class ReportWindow;

// The main window: a decorative pie chart and the main menu that starts every
// procedure.
//
// Each menu command is a QAction with a fixed objectName (Manipular1, Sair1, Anava1,
// Planosexperimentais1, Estimadorkerneldedensidades1, Estatisticasdescritivas1,
// Aplicar1, Calcularai1, Calcularprobabilidade1, Clculodeprobabilidades1, Estimao1,
// Testesdehipsteses1, Regressolinear1, Seleo1, Comparaesmltiplas1, Relatrio1,
// contedo1, About1), and a public slot named after what the entry does runs it (see
// docs/glossary.md for the pairs). The procedures of the analysis subsystems are
// attached by SetProcedure (see procedures.h); until then their entries stay
// disabled.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The one main window of the run (null when none exists, e.g. in engine tests).
  static MainWindow* Instance();

  // Attaches the body of a menu handler to the entry named actionName and enables
  // it. The body is the whole handler as the menu table describes it, report steps
  // included (call OpenNumberedReport, StartupReport()->ClearReport() yourself). An
  // exception escaping it ends the handler with an error box; what was written so
  // far stays in the report.
  void SetProcedure(const QString& actionName, std::function<void()> run);
  // The entry's action (null when there is no such entry).
  QAction* Action(const QString& actionName) const;

  // The "open numbered report" step: a new, hidden report window owned by this
  // window, captioned "Relatórios em RTF" + the new count, becomes the current
  // report window, empty; with fontSize8 its font size is 8.
  ReportWindow* OpenNumberedReport(bool fontSize8);
  ReportWindow* StartupReport() const;
  ReportWindow* CurrentReport() const;
  int ReportCount() const { return reportCount_; }

  // Dialog and desktop hooks, replaced by the tests.
  std::function<std::optional<QColor>(const QColor& initial)> chooseChartColor;

  QChartView* chartView = nullptr;
  QPieSeries* pieSeries = nullptr;

 public slots:
  void ShowTableWindow();
  void Quit();
  void AnalysisOfVariance();
  void ExperimentalDesigns();
  void KernelDensity();
  void DescriptiveStatistics();
  void ShapiroWilkSample();
  void ShapiroWilkCoefficients();
  void ShapiroWilkProbability();
  void ProbabilityCalculators();
  void Estimation();
  void HypothesisTests();
  void LinearRegression();
  void ModelSelection();
  void BootstrapComparisons();
  void NonparametricTests();
  void ShowStartupReport();
  void OpenManual();
  void ShowAbout();
  void ChooseChartColour();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu();
  void BuildChart();
  void RunProcedure(const QString& actionName);

  int reportCount_ = 0;
  QMap<QString, QAction*> actions_;
  QMap<QString, std::function<void()>> procedures_;
  // The first start-up report window (the report windows own themselves).
  QPointer<ReportWindow> startupReport_;
};

}  // namespace ondrel::gui
