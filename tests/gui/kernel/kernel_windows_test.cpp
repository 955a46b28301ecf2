// The kernel density dialog, the kernel and bandwidth choice and the chart window,
// driven as the user drives them.
#include <gtest/gtest.h>

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QValueAxis>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "gui/anova/anova_gui_support.h"
#include "gui/kernel/kernel_chart_window.h"
#include "gui/kernel/kernel_choice_dialog.h"
#include "gui/kernel/kernel_density_dialog.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/support/gui_test_support.h"
#include "gui/table/file_dialogs.h"
#include "kernel/kernel_messages.h"
#include "table/table_io.h"

namespace ondrel {
namespace {

using gui::KernelChartWindow;
using gui::KernelChoiceDialog;
using gui::KernelDensityDialog;
using test::Child;
using test::OnModal;

// Reads the table of 23 heights that most tests here open. It has three columns: altura at index 1
// is numeric and the one at index 2 is text.
Table Alturas() {
  return LoadTableFile(std::string(ONDREL_TEST_DATA) + "/kernel/alturas.csv");
}

// R's plain sums for the Gaussian kernel and rule h2 on the 23 heights, 50 points
// (tests/data/kernel/make_reference.R).
std::vector<std::pair<double, double>> ReferenceH2Gaussian(double& h) {
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/kernel/alturas_reference.tsv");
  std::string line;
  // Skips the heading, so that the loop below sees only rows of values.
  std::getline(in, line);
  std::vector<std::pair<double, double>> rows;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string rule, kernel, hs, i, x, f;
    // Fields are split at white space, so the names of rules and kernels must not contain blanks.
    s >> rule >> kernel >> hs >> i >> x >> f;
    if (rule == "h2" && kernel == "gaussian") {
      // Set again from each matching row. If no row matches or the file cannot be read, h keeps
      // the caller's value and the list is empty, so a caller has to check the size first.
      h = *ParseInvariantNumber(hs);
      rows.emplace_back(*ParseInvariantNumber(x), *ParseInvariantNumber(f));
    }
  }
  return rows;
}

// Holds a density dialog on a scripted table source, with `startup` registered as the window that
// takes the report. The dialog is declared last and so destroyed first, while the source it was
// built on still exists.
struct Fixture {
  test::FakeTableSource source;
  gui::ReportWindow startup;
  std::unique_ptr<KernelDensityDialog> dialog;
  Fixture() {
    gui::SetStartupReportWindow(&startup);
    source.toLoad = Alturas();
    dialog = std::make_unique<KernelDensityDialog>(source);
  }
  // The body runs before the members are destroyed, so the registered pointer is cleared while the
  // window it points to is still there.
  ~Fixture() { gui::SetStartupReportWindow(nullptr); }
};

TEST(KernelWindows, CaptionsAndDefaults) {
  Fixture f;
  KernelDensityDialog& d = *f.dialog;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Kernel estimator"));
  EXPECT_EQ(Child<QPushButton>(&d, "Button2")->text(), QStringLiteral("Abrir arquivo"));
  EXPECT_EQ(Child<QLabel>(&d, "Label1")->text(),
            QStringLiteral("Escolha uma variável no arquivo, e tecle em analisar:"));
  EXPECT_EQ(Child<QPushButton>(&d, "Button3")->text(), QStringLiteral("Analisar"));
  // The choice dialog and the chart window can be reached as soon as the density dialog is built,
  // so their captions are checked without showing them.
  KernelChoiceDialog& c = d.ChoiceDialog();
  EXPECT_EQ(c.windowTitle(), QStringLiteral("Escolha o Kernel e o opção de h (smooth parameter)"));
  // The Gaussian kernel and the first listed rule are the starting choice. The later tests rely on
  // it when they only click OK.
  EXPECT_TRUE(Child<QRadioButton>(&c, "Rd_normal")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(&c, "RB_hg")->isChecked());
  EXPECT_EQ(Child<QRadioButton>(&c, "Rb_Hg_2")->text(), QStringLiteral("h4=0.79*R*n^(-1/5)"));
  EXPECT_EQ(Child<QRadioButton>(&c, "Rd_Quartica")->text(),
            QStringLiteral("K(u)=15*[( 1 - u^2 )^2]/16 * I ( |u| <= 1)  - Quártica"));
  KernelChartWindow& w = d.ChartWindow();
  EXPECT_EQ(w.objectName(), QStringLiteral("TKern_densit"));
  EXPECT_EQ(w.chart->title(), QStringLiteral("densidade kernel"));
  EXPECT_EQ(w.axisX->titleText(), QStringLiteral("X"));
  EXPECT_EQ(w.axisY->titleText(), QStringLiteral("Y"));
  EXPECT_EQ(w.curve->name(), QStringLiteral("Kernel estimator"));
  EXPECT_EQ(w.chart->legend()->alignment(), Qt::AlignBottom);
  EXPECT_EQ(Child<QLineEdit>(&w, "hesc")->text(), QStringLiteral("1"));
  // The field starts at 300, but opening a file changes the count: the analysis test then finds
  // 200 points.
  EXPECT_EQ(Child<QLineEdit>(&w, "n_pont")->text(), QStringLiteral("300"));
}

// Covers the two refusals before an analysis and the link between the column lists of the two
// windows, which must follow each other in both directions.
TEST(KernelWindows, OpenListsColumnsAndRefusesText) {
  test::ScriptedPrompterScope scope;
  Fixture f;
  KernelDensityDialog& d = *f.dialog;
  d.analyseButton->click();  // nothing open yet
  EXPECT_TRUE(scope.prompter.WasShown(kernel::kNoTableMessage));
  d.openFileButton->click();
  ASSERT_EQ(d.columnCombo->count(), 3);
  EXPECT_EQ(d.ChartWindow().columnCombo->count(), 3);
  EXPECT_EQ(d.typeValueLabel->text(), QStringLiteral("Numérica"));
  // Index 2 is the text column. Choosing it updates the type label and moves the chart window's
  // list as well.
  d.columnCombo->setCurrentIndex(2);
  EXPECT_EQ(d.typeValueLabel->text(), QStringLiteral("String"));
  EXPECT_EQ(d.ChartWindow().columnCombo->currentIndex(), 2);
  // Drops the earlier message about the missing table, so that the full list can be compared after
  // the next click.
  scope.prompter.ClearMessages();
  d.analyseButton->click();  // the text column is refused before any dialog opens
  EXPECT_EQ(scope.prompter.Texts(), std::vector<std::string>{kernel::kTextColumnMessage});
  // The chart window's list leads the dialog's.
  d.ChartWindow().columnCombo->setCurrentIndex(1);
  EXPECT_EQ(d.columnCombo->currentIndex(), 1);
  EXPECT_EQ(d.typeValueLabel->text(), QStringLiteral("Numérica"));
}

// Runs one session from opening the file to the report. Nearly all checks sit in the nested
// handlers, because the chart window exists for the user only while the click on analyse is
// running.
TEST(KernelWindows, AnalyseReestimateDressSaveAndReport) {
  test::ScriptedPrompterScope scope;
  Fixture f;
  KernelDensityDialog& d = *f.dialog;
  d.openFileButton->click();
  d.columnCombo->setCurrentIndex(1);  // altura
  QTemporaryDir dir;
  const QString svg = dir.filePath(QStringLiteral("curva"));
  // The script holds `svg` by reference, so it must be taken out again before this function ends;
  // that is done right after the analysis.
  gui::SetFileDialogScript([&svg](const gui::FileDialog&) {
    return std::optional<gui::FileDialogAnswer>(gui::FileDialogAnswer{svg, 1});
  });
  // Answers in order: "points" asks whether to use the typed h (no: choose again), the
  // save asks bitmap or not (no: SVG), the end asks for the report (yes).
  scope.prompter.Push("no");
  scope.prompter.Push("no");
  scope.prompter.Push("yes");
  double rh = 0;
  const auto reference = ReferenceH2Gaussian(rh);
  // Makes sure the filter found all 50 rows before the loop below indexes them.
  ASSERT_EQ(reference.size(), 50u);

  // Set at the very end of the chart handler. Without it the test could pass although the chart
  // window never opened.
  bool chartChecked = false;
  OnModal<KernelChoiceDialog>([&](KernelChoiceDialog* c) {
    c->okButton->click();  // Gaussian and h2, as they start
    OnModal<KernelChartWindow>([&](KernelChartWindow* w) {
      EXPECT_EQ(w->curve->count(), 200);  // 200 points after "Abrir arquivo"
      // h2 of R's reference, written back in the shortest general form.
      EXPECT_NEAR(w->bandwidthEdit->text().replace(',', '.').toDouble(), rh, 1e-13 * rh);
      // 50 points, the kernel and rule chosen again: the curve is R's sum.
      w->pointCountEdit->setText(QStringLiteral("50"));
      // Needs to be queued before the click on the next line: the "no" to keeping the typed h
      // opens the choice dialog again from within that click.
      OnModal<KernelChoiceDialog>([](KernelChoiceDialog* c2) { c2->okButton->click(); });
      w->pointCountButton->click();
      // Guards the loop, which reads the curve and the reference by the same index from 0 to 49.
      ASSERT_EQ(w->curve->count(), 50);
      for (int j = 0; j < 50; ++j) {
        const QPointF p = w->curve->at(j);
        EXPECT_NEAR(p.x(), reference[static_cast<std::size_t>(j)].first, 1e-12);
        EXPECT_NEAR(p.y(), reference[static_cast<std::size_t>(j)].second, 1e-15);
      }
      // A typed h: h = 0.3, as the user wrote it with a comma. f at the first point by
      // the definition: the grid starts at min - 2h = 8.7 - 0.6.
      w->bandwidthEdit->setText(QStringLiteral("0,3"));
      w->bandwidthButton->click();
      EXPECT_DOUBLE_EQ(w->curve->at(0).x(), 8.7 - 0.6);
      // The heights are written out here, so the expected value depends neither on the loaded
      // table nor on the kernel code.
      const std::vector<double> heights = {12.4, 15.1, 9.8,  14.2, 11.7, 13.3, 18.6, 10.9,
                                           12.0, 16.4, 13.9, 8.7,  14.8, 12.6, 21.3, 11.2,
                                           13.1, 15.7, 12.9, 10.4, 14.5, 17.2, 13.6};
      double sum = 0;
      // The sum of exp(-u^2 / 2) with u = (8.1 - v) / 0.3. The smallest height, 8.7, gives u = -2
      // and a term of 0.135; the next, 9.8, is already below 0.000001.
      for (const double v : heights) sum += std::exp(-std::pow((8.1 - v) / 0.3, 2) / 2);
      // The density divides the sum by sqrt(2 pi) and by n * h = 23 * 0.3 = 6.9, which comes to
      // about 0.0078.
      const double f0 = sum / std::sqrt(2 * M_PI) / (23 * 0.3);
      EXPECT_NEAR(w->curve->at(0).y(), f0, 1e-12 * f0);
      // Refusals keep the curve.
      const QPointF before = w->curve->at(10);
      w->bandwidthEdit->setText(QStringLiteral("abc"));
      w->bandwidthButton->click();
      // Too few points. Besides the message, the field is set back to 250, but no new curve is
      // drawn.
      w->pointCountEdit->setText(QStringLiteral("10"));
      w->pointCountButton->click();
      EXPECT_EQ(w->pointCountEdit->text(), QStringLiteral("250"));
      // One point is compared with its earlier value, as a new estimate with another h or count
      // would move it.
      EXPECT_EQ(w->curve->at(10), before);
      EXPECT_TRUE(scope.prompter.WasShown(kernel::kBadBandwidthMessage));
      EXPECT_TRUE(scope.prompter.WasShown(kernel::kFewPointsMessage));
      // Dressing.
      w->titleEdit->setText(QStringLiteral("Altura das plantas"));
      w->titleButton->click();
      EXPECT_EQ(w->chart->title(), QStringLiteral("Altura das plantas"));
      w->titleEdit->setText(QStringLiteral("cm"));
      w->xTitleButton->click();
      EXPECT_EQ(w->axisX->titleText(), QStringLiteral("cm"));
      for (int i = 0; i < 8; ++i) w->rotateXButton->click();  // 8 x 45 degrees comes back to 0
      EXPECT_EQ(w->axisX->labelsAngle(), 0);
      w->rotateXButton->click();
      EXPECT_EQ(w->axisX->labelsAngle(), 45);
      w->legendButton->click();
      EXPECT_FALSE(w->chart->legend()->isVisible());
      // 150 is above the spin box's range; setValue cuts it to the maximum of 100, and the text
      // field beside it shows the cut value.
      w->labelSizeSpin->setValue(150);
      EXPECT_EQ(w->labelSizeEdit->text(), QStringLiteral("100"));
      // Replaces the colour question by a fixed answer, so that no colour dialog opens and waits
      // for a user.
      w->chooseColor = [](const QColor&, const QString&) { return std::optional<QColor>(Qt::red); };
      w->backgroundButton->click();
      EXPECT_EQ(w->chart->backgroundBrush().color(), QColor(Qt::red));
      w->gradientButton->click();
      // A brush has a gradient only when it was made from one, so this tells the new background
      // from the plain red set just before.
      EXPECT_NE(w->chart->backgroundBrush().gradient(), nullptr);
      w->yTicksButton->click();
      EXPECT_EQ(w->axisY->tickType(), QValueAxis::TicksDynamic);
      // Save: "no" picks the vector formats; the name gets ".svg".
      w->saveButton->click();
      QFile file(svg + QStringLiteral(".svg"));
      EXPECT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_TRUE(file.readAll().contains("<svg"));
      // SaveChart is called directly with a full name, so it needs neither the question nor the
      // file dialog, and the extension picks the format.
      EXPECT_TRUE(w->SaveChart(dir.filePath(QStringLiteral("c.pdf"))));
      EXPECT_TRUE(w->SaveChart(dir.filePath(QStringLiteral("c.png"))));
      EXPECT_TRUE(QFile(dir.filePath(QStringLiteral("c.pdf"))).size() > 0);
      chartChecked = true;
      // Closes the chart window and asks for the report, which takes the last answer, "yes".
      w->finishButton->click();
    });
  });
  // Everything above happens inside this click. The handlers may therefore hold local variables by
  // reference.
  d.analyseButton->click();
  gui::SetFileDialogScript({});
  EXPECT_TRUE(chartChecked);
  EXPECT_EQ(d.ChartWindow().curve->count(), 0);  // closing clears the curve
  const std::string text = f.startup.ReportText();
  EXPECT_EQ(text.rfind("   Kernel estimator  ", 0), 0u);
  EXPECT_NE(text.find("Dados originais"), std::string::npos);
  EXPECT_NE(text.find("Density kernel estimator"), std::string::npos);
  // 21.3 is the largest height, printed with 12 decimals, so the original data were written out as
  // well.
  EXPECT_NE(text.find("21.300000000000"), std::string::npos);
}

// A column without spread gives the bandwidth rule nothing to work with and h becomes 0. The chart
// window still opens, with an empty curve, and the report can still be written.
TEST(KernelWindows, ZeroBandwidthIsRefusedAndTheReportSaysSo) {
  test::ScriptedPrompterScope scope;
  Fixture f;
  Table flat;
  const auto c = flat.AddNumericColumn("c");
  for (int r = 0; r < 5; ++r) flat.SetNumber(c, flat.AppendRecord(), 4);
  // Takes the place of the heights loaded by the fixture, and has to be set before the file is
  // opened.
  f.source.toLoad = flat;
  KernelDensityDialog& d = *f.dialog;
  d.openFileButton->click();
  OnModal<KernelChoiceDialog>([](KernelChoiceDialog* ch) {
    ch->okButton->click();
    OnModal<KernelChartWindow>([](KernelChartWindow* w) {
      EXPECT_EQ(w->curve->count(), 0);
      w->finishButton->click();
    });
  });
  d.analyseButton->click();
  EXPECT_TRUE(scope.prompter.WasShown(kernel::kZeroBandwidthMessage));
  const std::string text = f.startup.ReportText();
  // The report names the density matrix as not printed instead of leaving it out without a word.
  EXPECT_NE(text.find("Matriz  Density kernel estimator não foi impressa"), std::string::npos);
}

}  // namespace
}  // namespace ondrel
