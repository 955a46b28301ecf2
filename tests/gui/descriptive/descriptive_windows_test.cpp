// The descriptive-statistics and Shapiro-Wilk windows driven as the user drives them.
#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "descriptive/descriptive_run.h"
#include "gui/anova/anova_gui_support.h"
#include "gui/descriptive/descriptive_procedure_dialog.h"
#include "gui/descriptive/descriptive_procedures.h"
#include "gui/descriptive/histogram_window.h"
#include "gui/descriptive/option_dialogs.h"
#include "gui/normality/shapiro_wilk_dialog.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/support/gui_test_support.h"

namespace ondrel {
namespace {

using gui::HistogramWindow;
using test::OnModal;

// Makes its two windows the program's startup and current report windows for the length of a test.
// The registration is global, so a test should hold one of these at a time.
struct ReportWindows {
  ReportWindows() {
    gui::SetStartupReportWindow(&startup);
    gui::SetCurrentReportWindow(&current);
  }
  // The body of a destructor runs before the members are destroyed, so the global pointers are
  // cleared while both windows still exist.
  ~ReportWindows() {
    gui::SetStartupReportWindow(nullptr);
    gui::SetCurrentReportWindow(nullptr);
  }
  gui::ReportWindow startup;
  gui::ReportWindow current;
};

// Enters a value by the button. The Enter key has its own behaviour on bad input and is tested
// separately below.
void Type(gui::TypedSampleDialog* f, const char* text) {
  f->valueEdit->setText(QString::fromUtf8(text));
  f->addButton->click();
}

// Runs the typed sample twice with the same dialog: once with wrong entries mixed in, ending in
// chart and report, and once with nothing typed.
TEST(TypedSampleWindow, EntryChecksAndTheReportAndChart) {
  test::ScriptedPrompterScope scope;
  ReportWindows reports;
  gui::TypedSampleDialog dialog;
  OnModal<gui::TypedSampleDialog>([&scope](gui::TypedSampleDialog* f) {
    Type(f, "1");
    Type(f, "abc");  // refused, the edit box emptied
    EXPECT_TRUE(f->valueEdit->text().isEmpty());
    Type(f, "2");
    Type(f, "9");
    f->removeButton->click();  // the new entry is the selected one: 9 goes
    // After the refusal of "abc" and the removal of 9 the sample is 1, 2, 3; the 4 below makes it
    // four values.
    Type(f, "3,0");            // a comma as decimal separator is accepted
    f->valueEdit->setText("x");
    // Enter keeps the refused text for correction, while the button empties the edit; each way has
    // its own message, and both are checked after the run.
    QTest::keyClick(f->valueEdit, Qt::Key_Return);  // refused, text kept
    EXPECT_EQ(f->valueEdit->text(), QString("x"));
    Type(f, "4");
    EXPECT_EQ(f->sizeLabel->text(), QString("4"));
    f->finishButton->click();
  });
  // Registered beside the entry dialog's handler, since the chart opens within the same
  // RunTypedSample() call once the entry is finished.
  OnModal<HistogramWindow>([](HistogramWindow* w) {
    EXPECT_EQ(w->objectName(), QString("TForm_est_Desc_graf"));
    // 1, 2, 3, 4: two classes by Scott's rule, so four points.
    EXPECT_EQ(w->Polygon()->count(), 4);
    w->closeButton->click();
  });
  gui::RunTypedSample(dialog, nullptr);
  EXPECT_TRUE(scope.prompter.WasShown(descriptive::kTypedNotNumber));
  EXPECT_TRUE(scope.prompter.WasShown(descriptive::kTypedNotNumberEnter));
  // The squared deviations are 2.25 + 0.25 + 0.25 + 2.25 = 5, divided by n - 1 = 3.
  const std::string text = reports.current.ReportText();
  // By hand: M = 2.5, s^2 = 5/3.
  EXPECT_NE(text.find("Variância:                      1.666667"), std::string::npos) << text;
  EXPECT_TRUE(reports.startup.ReportText().empty());

  // Nothing typed: the warning and no report.
  reports.current.ClearReport();
  OnModal<gui::TypedSampleDialog>([](gui::TypedSampleDialog* f) { f->finishButton->click(); });
  // The four values of the first run are not taken up again: the same dialog starts empty.
  gui::RunTypedSample(dialog, nullptr);
  EXPECT_TRUE(scope.prompter.WasShown(descriptive::kTypedEmpty));
  EXPECT_TRUE(reports.current.ReportText().empty());
}

// Eight records with a numeric column x and a text column g that alternates B, A. Group B holds 2,
// 4, 5, 7 and group A holds 4, 4, 5, 9. B comes first in the records, so the order of the levels
// in the output shows whether they were sorted.
Table SmallTable() {
  Table t;
  const auto x = t.AddNumericColumn("x");
  const auto g = t.AddTextColumn("g");
  const double xs[] = {2, 4, 4, 4, 5, 5, 7, 9};
  for (int i = 0; i < 8; ++i) {
    const auto r = t.AppendRecord();
    t.SetNumber(x, r, xs[i]);
    t.SetText(g, r, i % 2 == 0 ? "B" : "A");
  }
  return t;
}

// Sets every option through its dialog, then compares the report with one made from a request
// filled in by hand. Both come from RunDescriptive, so this checks how the choices reach the
// request, not the statistics themselves.
TEST(ProcedureWindow, AnalysisWithOptionDialogsEndsInANumberedReport) {
  test::ScriptedPrompterScope scope;
  ReportWindows reports;
  test::FakeTableSource table;
  // The fake source hands out this table when the open button is pressed.
  table.toLoad = SmallTable();
  gui::DescriptiveProcedureDialog proc(table);
  std::vector<std::string> charts;
  // Stands in for the chart window and notes the titles, so no handler for a HistogramWindow is
  // needed in this test.
  proc.showChart = [&charts](const descriptive::ChartData& c) {
    charts.push_back(c.title);
    return true;
  };
  proc.show();
  proc.openFileButton->click();
  ASSERT_EQ(proc.columnList->count(), 2);
  proc.columnList->item(0)->setSelected(true);
  proc.columnList->item(1)->setSelected(true);  // a text column: skipped
  proc.decimalsEdit->setText("6");
  // Ticking a box opens its options dialog modally, so the handler has to be waiting before the
  // click. The same holds for the dialogs that follow.
  OnModal<gui::PercentileOptionsDialog>([](gui::PercentileOptionsDialog* p) {
    p->method4Radio->click();
    p->finishButton->click();
  });
  proc.percentilesCheck->click();
  OnModal<gui::MeanTestOptionsDialog>([](gui::MeanTestOptionsDialog* m) {
    m->tTestCheck->click();
    m->wilcoxonCheck->click();
    m->hypothesisMeanEdit->setText("4");
    m->greaterRadio->click();
    m->finishButton->click();
  });
  proc.meanTestCheck->click();
  OnModal<gui::FrequencyOptionsDialog>([](gui::FrequencyOptionsDialog* d) {
    d->scottRadio->click();
    d->finishButton->click();
  });
  proc.frequencyCheck->click();
  proc.histogramCheck->click();  // the options were already asked: no dialog
  OnModal<gui::ByVariableDialog>([](gui::ByVariableDialog* e) {
    // Both columns are offered for grouping, the text column too; index 1 is g.
    EXPECT_EQ(e->variableCombo->count(), 2);
    e->variableCombo->setCurrentIndex(1);
    e->finishButton->click();
  });
  proc.byVariableRadio->click();
  proc.analyseButton->click();

  ASSERT_NE(proc.lastReport, nullptr);
  EXPECT_EQ(proc.lastReport->windowTitle(), QString("Relatórios em RTF1"));
  // The request expected from the clicks above: just column 0, since the text column is skipped,
  // grouped by column 1.
  descriptive::DescriptiveRequest q;
  q.columns = {0};
  q.byColumn = 1;
  q.decimals = 6;
  q.percentiles = q.meanTests = q.frequencies = q.histogram = true;
  q.percentileMethod = 4;
  q.classMethod = descriptive::ClassMethod::kScott;
  q.meanOptions.t = q.meanOptions.wilcoxon = true;
  q.meanOptions.m0 = 4;
  q.meanOptions.alternative = descriptive::Alternative::kGreater;
  // Taken from the dialog and not fixed here, so the comparison does not depend on the separator
  // in use.
  q.decimalSeparator = proc.BuildRequest().decimalSeparator;
  EXPECT_EQ(proc.lastReport->ReportText(), descriptive::RunDescriptive(table.table, q));
  // One chart per level, A before B, although the first record belongs to B.
  EXPECT_EQ(charts, (std::vector<std::string>{"x - Nível: A", "x - Nível: B"}));
  EXPECT_FALSE(table.disabled);  // the grid is live again

  // A record range instead: rows 3 to 5.
  OnModal<gui::RecordRangeDialog>([](gui::RecordRangeDialog* o) {
    // The last record is proposed as 8, the number of records in the table.
    EXPECT_EQ(o->lastRecordEdit->text(), QString("8"));
    o->firstRecordEdit->setText("3");
    o->lastRecordEdit->setText("5");
    o->finishButton->click();
  });
  proc.recordRangeRadio->click();
  proc.analyseButton->click();
  // Each analysis gets a report of its own with the next number, and lastReport moves on to it.
  EXPECT_EQ(proc.lastReport->windowTitle(), QString("Relatórios em RTF2"));
  // Records 3 to 5 include both ends, so n is 3. It is the n of a single group, as the range has
  // taken the place of the grouping by g.
  EXPECT_NE(proc.lastReport->ReportText().find(
                "n:                             " + std::string(29, ' ') + "3"),
            std::string::npos);
  delete proc.lastReport.data();
}

// "Distribuição Normal" ticked in the options the histogram opens: the chart the
// analysis shows draws the curve (204 points, in the legend), and the run ends in
// the report.
TEST(ProcedureWindow, TheNormalCurveTickedIsDrawn) {
  test::ScriptedPrompterScope scope;
  ReportWindows reports;
  test::FakeTableSource table;
  table.toLoad = SmallTable();
  // showChart is left alone here, so the analysis opens the real chart window and the handler
  // below can inspect it.
  gui::DescriptiveProcedureDialog proc(table);
  proc.show();
  proc.openFileButton->click();
  proc.columnList->item(0)->setSelected(true);
  OnModal<gui::FrequencyOptionsDialog>([](gui::FrequencyOptionsDialog* d) {
    d->normalCheck->setChecked(true);
    d->finishButton->click();
  });
  proc.histogramCheck->click();
  // Start values that fail the checks if the chart is never shown.
  int points = -1;
  bool visible = false;
  bool inLegend = false;
  // The values are copied out while the chart is open, because the checks run after the analysis
  // has closed it.
  OnModal<HistogramWindow>([&](HistogramWindow* h) {
    points = static_cast<int>(h->NormalCurve()->count());
    visible = h->NormalCurve()->isVisible();
    // The legend finds its markers by series; one visible marker of the curve is enough.
    for (QLegendMarker* m : h->NormalCurve()->chart()->legend()->markers(h->NormalCurve())) {
      inLegend = inLegend || m->isVisible();
    }
    h->closeButton->click();
  });
  proc.analyseButton->click();
  EXPECT_EQ(points, 204);
  EXPECT_TRUE(visible);
  EXPECT_TRUE(inLegend);
  ASSERT_NE(proc.lastReport, nullptr);
  delete proc.lastReport.data();
}

// Works on the window directly, without a run of the procedure: labels of the axis, the buttons
// that step through positions and angles, the choice of drawing, the title and the saved files.
TEST(HistogramWindowCommands, LegendAxesAndFiles) {
  HistogramWindow w(HistogramWindow::Kind::Procedure);
  descriptive::FrequencyTable t;
  t.width = 1;
  for (int i = 0; i < 31; ++i) {
    // Class i runs from i - 0.5 to i + 0.5 around its midpoint i and holds one of 31 observations.
    // 31 classes is the smallest number above the limit of 30, so the labels are thinned out.
    t.classes.push_back({i - 0.5L, i + 0.5L, static_cast<Extended>(i), 1, 1.0L / 31, 100.0L / 31});
  }
  w.SetData(descriptive::HistogramPoints(t), {}, "teste");
  w.show();
  // 33 points, every tenth labelled when there are more than 30 classes.
  auto* axis = qobject_cast<QCategoryAxis*>(w.Chart()->axes(Qt::Horizontal).front());
  ASSERT_NE(axis, nullptr);
  // 33 points with one label in every ten make 4 labels, as with points 1, 11, 21 and 31.
  EXPECT_EQ(axis->count(), 4);
  for (int i = 0; i < 4; ++i) w.legendPositionButton->click();
  EXPECT_EQ(w.LegendPosition(), 1);
  // Each press turns the labels by 45 degrees: 7 x 45 = 315. 360 is a step of its own before the
  // angle returns to 0, so the cycle has nine steps and not eight.
  for (int i = 0; i < 7; ++i) w.rotateXButton->click();
  EXPECT_EQ(w.XLabelsAngle(), 315);
  w.rotateXButton->click();
  EXPECT_EQ(w.XLabelsAngle(), 360);
  w.rotateXButton->click();
  EXPECT_EQ(w.XLabelsAngle(), 0);
  w.histogramRadio->click();
  EXPECT_FALSE(w.Polygon()->isVisible());
  w.titleEdit->setText("Título novo");
  w.titleButton->click();
  EXPECT_EQ(w.Chart()->title(), QString("Título novo"));
  // The directory and the two files are removed when dir goes out of scope.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString png = dir.filePath("h.png");
  const QString svg = dir.filePath("h.svg");
  // The second argument picks the format: true for the PNG image, false for the SVG drawing.
  EXPECT_TRUE(w.SaveChart(png, true));
  EXPECT_TRUE(w.SaveChart(svg, false));
  EXPECT_GT(QFileInfo(png).size(), 0);
  EXPECT_GT(QFileInfo(svg).size(), 0);
}

// The three Shapiro-Wilk commands in turn: coefficients for a given size, probability of a given
// W, and the test on a column of a table.
TEST(ShapiroMenu, CoefficientsAndProbabilityActions) {
  test::ScriptedPrompterScope scope;
  ReportWindows reports;
  // The answers are queued before the command, which asks for them while it runs.
  scope.prompter.Push("5");
  gui::ShapiroCoefficients();
  // For n = 5 the third coefficient is the middle one. The coefficients are antisymmetric about
  // the middle, so it must be zero.
  EXPECT_NE(reports.startup.ReportText().find("           3        0.000000000\r\n"),
            std::string::npos);
  // Answers are used in the order pushed: first the sample size 10, then W = 1.5, which lies above
  // the limit of 1 and is refused.
  scope.prompter.Push("10");
  scope.prompter.Push("1.5");
  gui::ShapiroProbability();
  EXPECT_TRUE(scope.prompter.WasShown("Limite de W fora de faixa (0..1])"));

  // Apply to a sample: the table is asked for on activation, blanks are left out.
  test::FakeTableSource table;
  Table t;
  // The second list marks the blanks: the fifth record is one, so its 0 is no observation and n is
  // 4.
  t.AddNumericColumn("y", {3.1, 2.2, 5.4, 4.0, 0}, {0, 0, 0, 0, 1});
  table.toLoad = t;
  gui::ShapiroWilkColumnsDialog dialog(table);
  OnModal<gui::ShapiroWilkColumnsDialog>([](gui::ShapiroWilkColumnsDialog* f) {
    // Lets the event loop run so that the table asked for on activation is loaded before the list
    // is read.
    QTest::qWait(10);
    ASSERT_EQ(f->columnList->count(), 1);
    f->columnList->item(0)->setSelected(true);
    f->finishButton->click();
  });
  gui::ShapiroApplyToSample(dialog, table);
  // The name is padded to 31 characters, and the size that follows is 4, not 5.
  EXPECT_NE(reports.startup.ReportText().find("y" + std::string(30, ' ') + " " + "       4 "),
            std::string::npos)
      << reports.startup.ReportText();
  // The command closes the table it had opened.
  EXPECT_FALSE(table.open);
}

}  // namespace
}  // namespace ondrel
