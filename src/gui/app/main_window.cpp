/*
 * Builds the main window from two static menu tables, a pie chart and a start panel, and runs what
 * the menu starts. Choosing an entry triggers its QAction, which calls a slot; the analysis slots
 * pass the entry's object name to RunProcedure, which looks up the function that SetProcedure
 * stored under that name, while built-in entries do their work in the slot itself. The object name
 * is thus the key that ties table, slot and stored function together. Closing the window first
 * settles the unsaved reports, and any of them can stop the close.
 */
#include "gui/app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPieSeries>
#include <QPieSlice>
#include <QUrl>
#include <exception>

#include "gui/app/about_dialog.h"
#include "gui/app/desktop_open.h"
#include "gui/app/run_time_random.h"
#include "gui/app/start_panel.h"
#include "gui/common/gui_prompter.h"
#include "gui/common/ondrel_application.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"

namespace ondrel::gui {
namespace {

MainWindow* g_instance = nullptr;

// The chart's colours, given as 0x00BBGGRR the way the slices were designed.
QColor FromBgr(unsigned bgr) {
  // The lowest byte is red, the reverse of the usual 0xRRGGBB: 0x0000FF gives (255, 0, 0), pure
  // red, and 0xFFFF80 gives (128, 255, 255), a light cyan.
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

// The entries of the menu table, in menu order. Entries marked builtIn run here; the
// others wait for their subsystem's SetProcedure.
struct Entry {
  const char* menu;  // objectName of the menu holding the entry; null: on the menu bar
  // The action's objectName and its key in actions_ and procedures_; the slot of an entry that is
  // not built in must pass this same text to RunProcedure.
  const char* name;
  const char* caption;
  void (MainWindow::*slot)();
  bool builtIn;
};

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  g_instance = this;
  setObjectName(QStringLiteral("Ondrel1"));
  setWindowTitle(QStringLiteral("Ondrel"));
  // Comes before BuildChart, which draws the slice sizes from RunTimeRandom.
  RunTimeRandom().SeedFromClock();
  BuildMenu();
  BuildChart();
  resize(800, 560);

  // The start-up report window: hidden until "&Relatório" shows it. Report windows
  // are windows of their own, not kept above this one (see report_windows.h).
  startupReport_ = new ReportWindow(nullptr);
  startupReport_->setObjectName(QStringLiteral("FormNotaRich"));
  SetStartupReportWindow(startupReport_);

  // Default hook: a modal dialog on the stack. Cancel gives nullopt, which ChooseChartColour takes
  // as "keep the present colour".
  chooseChartColor = [this](const QColor& initial) -> std::optional<QColor> {
    QColorDialog d(initial, this);
    d.setObjectName(QStringLiteral("ColorDialog1"));
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.selectedColor();
  };
}

MainWindow::~MainWindow() {
  // The report windows created in this class have a null parent, so Qt's deletion of child objects
  // would not reach them.
  DeleteAllReportWindows();
  // A later window takes the pointer over in its constructor; the test keeps the earlier one's
  // destruction from clearing it.
  if (g_instance == this) g_instance = nullptr;
}

MainWindow* MainWindow::Instance() {
  return g_instance;
}

// Walks kEntries once and creates each menu when its first entry asks for it, so the table's order
// fixes the order on screen. The Shapiro-Wilk submenu, for example, is created at Aplicar1 and so
// lands between the descriptive statistics and the probability entry. Moving a row can move a
// whole menu.
void MainWindow::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));

  struct MenuDef {
    const char* name;
    const char* caption;
    const char* parent;
  };
  static const MenuDef kMenus[] = {
      {"Arquivo1", "Arq&uivo", nullptr},
      {"Anlise1", "&Análise", nullptr},
      {"ShapiroWilk1", "Shapiro &Wilk", "Anlise1"},
      {"Auxlio1", "Au&xílio", nullptr},
  };
  static const Entry kEntries[] = {
      {"Arquivo1", "Manipular1", "&Manipular", &MainWindow::ShowTableWindow, false},
      {"Arquivo1", "Sair1", "&Sair", &MainWindow::Quit, true},
      {"Anlise1", "Anava1", "&Anava", &MainWindow::AnalysisOfVariance, false},
      {"Anlise1", "Planosexperimentais1", "&Planos experimentais", &MainWindow::ExperimentalDesigns,
       false},
      {"Anlise1", "Estimadorkerneldedensidades1", "Estimador kernel de &densidades",
       &MainWindow::KernelDensity, false},
      {"Anlise1", "Estatisticasdescritivas1", "&Estatísticas descritivas",
       &MainWindow::DescriptiveStatistics, false},
      {"ShapiroWilk1", "Aplicar1", "&Aplicar a uma amostra", &MainWindow::ShapiroWilkSample, false},
      {"ShapiroWilk1", "Calcularai1", "&Calcular a(i)", &MainWindow::ShapiroWilkCoefficients,
       false},
      {"ShapiroWilk1", "Calcularprobabilidade1", "Calcular &probabilidade",
       &MainWindow::ShapiroWilkProbability, false},
      {"Anlise1", "Clculodeprobabilidades1", "&Cálculo de probabilidade",
       &MainWindow::ProbabilityCalculators, false},
      {"Anlise1", "Estimao1", "E&stimação", &MainWindow::Estimation, false},
      {"Anlise1", "Testesdehipsteses1", "&Testes de hipóteses", &MainWindow::HypothesisTests,
       false},
      {"Anlise1", "Regressolinear1", "&Regressão linear", &MainWindow::LinearRegression, false},
      {"Anlise1", "Seleo1", "Se&leção de modelos", &MainWindow::ModelSelection, false},
      {"Anlise1", "Comparaesmltiplas1", "Comparações múltiplas (bootstrap)",
       &MainWindow::BootstrapComparisons, false},
      {"Anlise1", "Testesnoparamtricos1", "Testes &não paramétricos",
       &MainWindow::NonparametricTests, false},
      {nullptr, "Relatrio1", "&Relatório", &MainWindow::ShowStartupReport, true},
      {"Auxlio1", "contedo1", "&Conteúdo", &MainWindow::OpenManual, true},
      {"Auxlio1", "About1", "&Sobre o Ondrel", &MainWindow::ShowAbout, true},
  };

  QMap<QString, QMenu*> menus;
  auto place = [&](const char* menuName) -> QMenu* {
    const QString name = QString::fromLatin1(menuName);
    if (menus.contains(name)) return menus.value(name);
    for (const MenuDef& m : kMenus) {
      if (name != QLatin1String(m.name)) continue;
      // A submenu is added to its parent's menu, looked up in menus, so an entry of the parent has
      // to come earlier in kEntries: Anava1 creates Anlise1 well before Aplicar1 needs it.
      QMenu* menu =
          m.parent == nullptr
              ? bar->addMenu(QString::fromUtf8(m.caption))
              : menus.value(QString::fromLatin1(m.parent))->addMenu(QString::fromUtf8(m.caption));
      menu->setObjectName(name);
      menus.insert(name, menu);
      return menu;
    }
    // Every menu name used in kEntries needs a row in kMenus, since the loop below uses the
    // returned menu directly.
    return nullptr;
  };
  // Menus are created in their bar order, "&Relatório" standing between "&Análise"
  // and "Au&xílio".
  for (const Entry& e : kEntries) {
    auto* action = new QAction(QString::fromUtf8(e.caption), this);
    action->setObjectName(QString::fromLatin1(e.name));
    action->setEnabled(e.builtIn);
    connect(action, &QAction::triggered, this, e.slot);
    if (e.menu == nullptr) {
      bar->addAction(action);
    } else {
      place(e.menu)->addAction(action);
    }
    // Names must be unique: a second insert under the same name would replace the first action in
    // the map, and SetProcedure could no longer enable it.
    actions_.insert(action->objectName(), action);
  }
}

void MainWindow::BuildChart() {
  pieSeries = new QPieSeries(this);
  pieSeries->setObjectName(QStringLiteral("Series1"));
  // Six slices of random sizes in [0.5, 0.8), colours in the designed order.
  static const unsigned kSliceColours[] = {0x0000FF, 0x008000, 0x00FFFF,
                                           0x800080, 0xFFFF00, 0xFFFFFF};
  for (unsigned bgr : kSliceColours) {
    // A draw of 0.5 gives a size of 0.65. The pie shows each size as a share of the sum, so the
    // six values need not add up to 1.
    QPieSlice* s = pieSeries->append(QStringLiteral("Prod"), 0.5 + 0.3 * RunTimeRandom().Uniform());
    s->setColor(FromBgr(bgr));
    s->setLabelVisible(false);
  }
  auto* chart = new QChart();
  // The chart takes ownership of the series here, and the view takes the chart when it is
  // constructed below, so none of them is deleted by hand.
  chart->addSeries(pieSeries);
  // Set after the chart's theme has styled the series, or the theme's pen wins.
  for (QPieSlice* s : pieSeries->slices()) s->setBorderColor(QColor(0x40, 0x40, 0x40));
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  chart->legend()->hide();
  chart->setTitle(QStringLiteral("Ondrel"));
  QFont title(QStringLiteral("Arial Black"));
  title.setPixelSize(21);
  title.setWeight(QFont::Black);
  chart->setTitleFont(title);
  chart->setTitleBrush(QColor(0x00, 0x80, 0x80));  // teal
  chart->setBackgroundBrush(FromBgr(0xFFFF80));
  chart->setBackgroundRoundness(0);
  chart->setAnimationOptions(QChart::NoAnimation);
  chartView = new QChartView(chart, this);
  chartView->setObjectName(QStringLiteral("Chart1"));
  chartView->setRenderHint(QPainter::Antialiasing);
  chartView->setRubberBand(QChartView::NoRubberBand);
  chartView->setFrameShape(QFrame::NoFrame);
  // A graphics view receives its mouse events through its viewport, so a filter on the view itself
  // would miss the double click.
  chartView->viewport()->installEventFilter(this);
  // Beside the chart, where a newcomer begins.
  auto* centre = new QWidget(this);
  auto* row = new QHBoxLayout(centre);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The panel receives this window after BuildMenu has run, so Action() already finds the entries.
  row->addWidget(new StartPanel(*this, centre));
  // Stretch 1 against the panel's 0: width gained by enlarging the window goes to the chart.
  row->addWidget(chartView, 1);
  setCentralWidget(centre);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (chartView != nullptr && watched == chartView->viewport() &&
      event->type() == QEvent::MouseButtonDblClick) {
    ChooseChartColour();
    // Consumes the double click; other events go on to the base class.
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ChooseChartColour() {
  QChart* chart = chartView->chart();
  if (const auto c = chooseChartColor(chart->backgroundBrush().color())) {
    chart->setBackgroundBrush(*c);
  }
}

QAction* MainWindow::Action(const QString& actionName) const {
  return actions_.value(actionName, nullptr);
}

// An unknown name is logged and its function dropped. Setting a known name again replaces the
// earlier function and leaves the entry enabled.
void MainWindow::SetProcedure(const QString& actionName, std::function<void()> run) {
  QAction* a = Action(actionName);
  if (a == nullptr) {
    qWarning("SetProcedure: no menu entry named %s", qPrintable(actionName));
    return;
  }
  procedures_.insert(actionName, std::move(run));
  a->setEnabled(true);
}

void MainWindow::RunProcedure(const QString& actionName) {
  const auto it = procedures_.constFind(actionName);
  // Covers both a name that was never set and one set with an empty function, which would throw if
  // called.
  if (it == procedures_.constEnd() || !*it) return;
  // Copied: a procedure may re-register itself while it runs.
  const std::function<void()> run = *it;
  // Caught here because this runs inside a slot: an exception must not travel back through Qt's
  // signal and event code.
  try {
    run();
  } catch (const std::exception& e) {
    ReportUnexpectedFault(&e);
  }
}

// The count rises before it is used, so the first report is FormNotaRich1, distinct from the
// start-up window's unnumbered name. It is not lowered again, so a number is not reused within the
// run.
ReportWindow* MainWindow::OpenNumberedReport(bool fontSize8) {
  ++reportCount_;
  auto* report = new ReportWindow(nullptr);
  report->setObjectName(QStringLiteral("FormNotaRich%1").arg(reportCount_));
  report->setWindowTitle(QStringLiteral("Relatórios em RTF") + QString::number(reportCount_));
  SetCurrentReportWindow(report);
  report->ClearReport();
  if (fontSize8) report->SetReportFontSize(8);
  return report;
}

ReportWindow* MainWindow::StartupReport() const {
  return StartupReportWindow();
}

ReportWindow* MainWindow::CurrentReport() const {
  return CurrentReportWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Reports the user can still see and has not saved would be lost with the run:
  // each one asks its own save question first, and Cancel keeps the program open.
  // Each is brought to the front before its question, so the question is about the
  // report on screen; one answered No is not asked about again when the windows close.
  const QList<ReportWindow*> reports = AllReportWindows();
  for (ReportWindow* r : reports) {
    // Hidden reports are passed over even when changed; only visible ones with changes lead to a
    // question.
    if (!r->isVisible() || !r->Changed()) continue;
    BringReportToFront(r);
    // False ends the whole close. With three changed reports and Cancel at the second, the first
    // has already been through DiscardChanges and the third is not asked about.
    if (!r->AskToSaveChanges()) {
      event->ignore();
      return;
    }
    r->DiscardChanges();
  }
  // Reached only after every question has been answered, so a cancelled close leaves all the
  // report windows on screen.
  event->accept();
  // The program ends with this window: the report windows close with it.
  for (ReportWindow* r : reports) r->hide();
}

// Apart from Quit, the slots from here to NonparametricTests only hand their entry's name to
// RunProcedure. The text must match kEntries letter for letter, odd spellings included; with a
// mismatch the lookup finds nothing and the menu choice silently does nothing.
void MainWindow::ShowTableWindow() {
  RunProcedure(QStringLiteral("Manipular1"));
}
// Goes through close() instead of ending the application directly, so that closeEvent can ask
// about unsaved reports and refuse.
void MainWindow::Quit() {
  close();
}
void MainWindow::AnalysisOfVariance() {
  RunProcedure(QStringLiteral("Anava1"));
}
void MainWindow::ExperimentalDesigns() {
  RunProcedure(QStringLiteral("Planosexperimentais1"));
}
void MainWindow::KernelDensity() {
  RunProcedure(QStringLiteral("Estimadorkerneldedensidades1"));
}
void MainWindow::DescriptiveStatistics() {
  RunProcedure(QStringLiteral("Estatisticasdescritivas1"));
}
void MainWindow::ShapiroWilkSample() {
  RunProcedure(QStringLiteral("Aplicar1"));
}
void MainWindow::ShapiroWilkCoefficients() {
  RunProcedure(QStringLiteral("Calcularai1"));
}
void MainWindow::ShapiroWilkProbability() {
  RunProcedure(QStringLiteral("Calcularprobabilidade1"));
}
void MainWindow::ProbabilityCalculators() {
  RunProcedure(QStringLiteral("Clculodeprobabilidades1"));
}
void MainWindow::Estimation() {
  RunProcedure(QStringLiteral("Estimao1"));
}
void MainWindow::HypothesisTests() {
  RunProcedure(QStringLiteral("Testesdehipsteses1"));
}
void MainWindow::LinearRegression() {
  RunProcedure(QStringLiteral("Regressolinear1"));
}
void MainWindow::ModelSelection() {
  RunProcedure(QStringLiteral("Seleo1"));
}
void MainWindow::BootstrapComparisons() {
  RunProcedure(QStringLiteral("Comparaesmltiplas1"));
}
void MainWindow::NonparametricTests() {
  RunProcedure(QStringLiteral("Testesnoparamtricos1"));
}

void MainWindow::ShowStartupReport() {
  // The start-up window, or the one the user kept from it: what they saw there last.
  BringReportToFront(StartupReportWindowToShow());
}

void MainWindow::OpenManual() {
  // fromLocalFile makes a file: URL from the path, so spaces or accents in the folder names need
  // no treatment here.
  OpenWithDesktop(QUrl::fromLocalFile(ManualIndexPath()));
}

void MainWindow::ShowAbout() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  AboutDialog about(this);
  // Restored before exec(), which blocks until the dialog closes; otherwise the wait cursor would
  // stay for as long as the box is open.
  QApplication::restoreOverrideCursor();
  about.exec();
}

}  // namespace ondrel::gui
