// "&Análise" > "&Anava": the dialogs in their order, the report window, the busy
// state around the analysis, and the post-analyses run through the chain.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <stdexcept>

#include "anova/model_dialog_logic.h"
#include "gui/anova/anova_chain.h"
#include "gui/anova/anova_forms.h"
#include "gui/anova/anova_gui_support.h"
#include "gui/anova/model_dialog.h"
#include "gui/anova/response_dialog.h"
#include "gui/anova/source_list_dialog.h"
#include "gui/anova/source_option_dialog.h"
#include "gui/anova/transformation_list_dialog.h"
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/comparisons/regression_model_dialog.h"
#include "gui/report/analysis_chart_window.h"
#include "gui/report/report_window.h"
#include "gui/support/gui_test_support.h"
#include "gui/table/file_dialogs.h"
#include "gui/table/table_model.h"
#include "gui/table/table_window.h"
#include "table/fdt_file.h"
#include "table/spreadsheet_common.h"
#include "table/table_io.h"

namespace ondrel {
namespace {

using gui::ModelDialog;
using gui::ResponseDialog;
using gui::SourceListDialog;
using gui::SourceOptionDialog;
using gui::TransformationListDialog;
using test::OnModal;

// Completely randomised: treatments 1..4 with means 10, 12, 14, 16, five
// repetitions each deviating by -2, -1, 0, 1, 2. By hand: SS(trat) = 5·(9+1+1+9) =
// 100 on 3 degrees of freedom, SS(error) = 4·10 = 40 on 16, total 140 on 19.
Table CompletelyRandomised() {
  Table t;
  const std::size_t trat = t.AddNumericColumn("trat");
  const std::size_t y = t.AddNumericColumn("y");
  for (int level = 1; level <= 4; ++level) {
    for (int d = -2; d <= 2; ++d) {
      const std::size_t r = t.AppendRecord();
      t.SetNumber(trat, r, level);
      t.SetNumber(y, r, 8 + 2 * level + d);
    }
  }
  return t;
}

// A table source whose table read fails once the analysis is under way.
class FailingTableSource : public test::FakeTableSource {
 public:
  const Table& CurrentTable() const override {
    if (disabled) throw std::runtime_error("falha de leitura");
    return FakeTableSource::CurrentTable();
  }
};

class AnovaChain : public ::testing::Test {
 protected:
  void SetUp() override {
    table.toLoad = CompletelyRandomised();
    table.fileName = "/dados/dic.fdt";
  }

  // The model dialog: opens the table, types the lines and presses "Fim".
  void ModelOf(std::vector<QString> lines) {
    OnModal<ModelDialog>([lines](ModelDialog* m) {
      m->openFileButton->click();
      for (const QString& l : lines) {
        m->sourceLineEdit->setText(l);
        m->addButton->click();
      }
      m->finishButton->click();
    });
  }
  // The options dialog: `inside` runs in it before "Ok".
  void Options(std::function<void(SourceListDialog*)> inside = nullptr) {
    OnModal<SourceListDialog>([inside](SourceListDialog* a) {
      if (inside) inside(a);
      a->okButton->click();
    });
  }
  void Responses(int row) {
    OnModal<ResponseDialog>([row](ResponseDialog* v) {
      test::ClickRow(v->fieldList, row);
      v->finishButton->click();
    });
  }
  void NoTransformation() {
    OnModal<TransformationListDialog>(
        [](TransformationListDialog* s) { s->finishButton->click(); });
  }
  // The whole chain on the worked table: model "trat", no test, the response y.
  void AnalyseTreatments() {
    ModelOf({"trat"});
    Options();
    Responses(1);
    NoTransformation();
    gui::RunAnovaChain(w, forms);
  }
  std::string ReportText() { return w.CurrentReport()->ReportText(); }

  test::ScriptedPrompterScope scope;
  gui::MainWindow w;
  test::FakeTableSource table;
  gui::AnovaForms forms{table};
};

// The covariate is chosen with the transformations, among the fields that are
// neither factor nor response, and the report is then the analysis of covariance.
TEST_F(AnovaChain, ACovariateChosenWithTheTransformations) {
  Table t;
  const std::size_t trat = t.AddNumericColumn("trat");
  const std::size_t stand = t.AddNumericColumn("stand");
  const std::size_t y = t.AddNumericColumn("y");
  for (int level = 1; level <= 4; ++level) {
    for (int d = -2; d <= 2; ++d) {
      const std::size_t r = t.AppendRecord();
      t.SetNumber(trat, r, level);
      t.SetNumber(stand, r, 40 + (3 * d + level) % 5);
      t.SetNumber(y, r, 8 + 2 * level + d + 0.5 * ((3 * d + level) % 5));
    }
  }
  table.toLoad = t;
  ModelOf({"trat"});
  Options([](SourceListDialog* a) {
    OnModal<SourceOptionDialog>([](SourceOptionDialog* o) {
      o->tukeyRadio->setChecked(true);
      o->okButton->click();
    });
    test::ClickRow(a->sourceList, 0);
  });
  Responses(2);
  OnModal<TransformationListDialog>([](TransformationListDialog* s) {
    ASSERT_EQ(s->covariate->count(), 2);
    EXPECT_EQ(s->covariate->itemText(0), QString("(nenhuma)"));
    EXPECT_EQ(s->covariate->itemText(1), QString("stand"));
    s->covariate->setCurrentIndex(1);
    s->finishButton->click();
  });
  gui::RunAnovaChain(w, forms);
  const std::string text = ReportText();
  EXPECT_NE(text.find("Análise de covariância, covariável stand"), std::string::npos) << text;
  EXPECT_NE(text.find("Médias ajustadas (mínimos quadrados)"), std::string::npos) << text;
}

// A group of experiments is chosen there too, with the model's lines that lie within
// each experiment.
TEST_F(AnovaChain, AGroupOfExperimentsChosenWithTheTransformations) {
  Table t;
  const std::size_t site = t.AddNumericColumn("local");
  const std::size_t block = t.AddNumericColumn("bloco");
  const std::size_t trat = t.AddNumericColumn("trat");
  const std::size_t y = t.AddNumericColumn("y");
  for (int s = 1; s <= 2; ++s) {
    for (int b = 1; b <= 3; ++b) {
      for (int level = 1; level <= 3; ++level) {
        const std::size_t r = t.AppendRecord();
        t.SetNumber(site, r, s);
        t.SetNumber(block, r, b);
        t.SetNumber(trat, r, level);
        t.SetNumber(y, r, 10 + s + level + 0.1 * ((b * level + s) % 4));
      }
    }
  }
  table.toLoad = t;
  ModelOf({"bloco", "trat"});
  Options();
  Responses(3);
  OnModal<TransformationListDialog>([](TransformationListDialog* s) {
    EXPECT_FALSE(s->withinExperiment->isEnabled());
    ASSERT_EQ(s->experiment->itemText(1), QString("local"));
    s->experiment->setCurrentIndex(1);
    EXPECT_TRUE(s->withinExperiment->isEnabled());
    ASSERT_EQ(s->withinExperiment->count(), 2);
    EXPECT_EQ(s->withinExperiment->item(0)->text(), QString("bloco"));
    s->withinExperiment->item(0)->setCheckState(Qt::Checked);
    s->finishButton->click();
  });
  gui::RunAnovaChain(w, forms);
  const std::string text = ReportText();
  EXPECT_NE(text.find(" Análise conjunta de experimentos: local"), std::string::npos) << text;
  EXPECT_NE(text.find("bloco(local)"), std::string::npos) << text;
}

TEST_F(AnovaChain, AnAnalysisEndsInTheShownReport) {
  w.StartupReport()->SetReportText("de antes");
  AnalyseTreatments();

  EXPECT_TRUE(w.StartupReport()->ReportText().empty());
  gui::ReportWindow* report = w.CurrentReport();
  EXPECT_TRUE(report->isVisible());
  EXPECT_EQ(report->windowTitle(), QString("Relatórios em RTF1"));
  const std::string text = ReportText();
  EXPECT_EQ(text.rfind("Arquivo analisado:\r\n\r\n/dados/dic.fdt\r\n\r\n", 0), 0u) << text;
  EXPECT_NE(text.find(" Variável analisada: y"), std::string::npos);
  // Rows as laid out: name in 20, gl in 4, SS in 18:6, QM in 17:6, F in 10:3.
  EXPECT_NE(text.find("trat                    3         100.000000         33.333333     13.333"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("erro                   16          40.000000          2.500000"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Total corrigido        19         140.000000"), std::string::npos);

  EXPECT_EQ(table.disables, 1);
  EXPECT_EQ(table.enables, 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(scope.prompter.Messages().size() == 1u) << "only the closing question of the model";
}

// The report window keeps the analysis' tables: "Exportar tabelas..." writes them
// to the file chosen (the ANOVA of the worked table read back from the workbook); a
// new report has none, and the entry is disabled.
TEST_F(AnovaChain, TheReportExportsTheAnalysisTables) {
  AnalyseTreatments();
  gui::ReportWindow* report = w.CurrentReport();
  auto* action = report->findChild<QAction*>("exportTables");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), QString("Exportar &tabelas..."));
  ASSERT_TRUE(action->isEnabled());
  QTemporaryDir dir;
  const QString path = dir.filePath("tabelas.xlsx");
  report->Dialogs().tablesFileName = [&] { return std::optional<QString>(path); };
  action->trigger();
  SheetChoice sheet;
  sheet.asTyped = "ANAVA y";
  const Table anava = LoadTableFile(path.toStdString(), nullptr, sheet);
  ASSERT_GE(anava.RecordCount(), 3u);
  EXPECT_EQ(anava.Text(0, 0), "trat");
  EXPECT_EQ(anava.Number(2, 0), 100);  // SS(trat), by hand above
  EXPECT_EQ(anava.Number(3, 1), 2.5);  // QM(erro)
  report->Dialogs().saveFileName = [](const QString&) { return std::nullopt; };
  report->DiscardChanges();
  report->NewReport();
  EXPECT_FALSE(action->isEnabled());
}

// "Gráficos da análise..." draws from what the analysis kept: the residuals of the
// worked table (-2..2 around each treatment's mean, by hand above), a means chart
// refused with its reason when the source ran no test, and the file saved where the
// user chose, in the format of its extension.
TEST_F(AnovaChain, TheReportDrawsTheAnalysisCharts) {
  AnalyseTreatments();
  gui::ReportWindow* report = w.CurrentReport();
  auto* action = report->findChild<QAction*>("analysisCharts");
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled());
  action->trigger();
  auto* charts = report->findChild<gui::AnalysisChartWindow*>("analysisChartWindow");
  ASSERT_NE(charts, nullptr);
  EXPECT_FALSE(charts->CurrentChart());
  EXPECT_EQ(charts->Reason().toStdString(),
            "a fonte trat não tem teste de médias: escolha um (Tukey, SNK...) para o gráfico de "
            "médias");
  EXPECT_FALSE(charts->saveButton->isEnabled());

  charts->kindBox->setCurrentIndex(4);  // residuals against fitted values
  EXPECT_FALSE(charts->sourceBox->isEnabled());
  ASSERT_TRUE(charts->CurrentChart());
  const auto& points = charts->CurrentChart()->series.at(0).points;
  ASSERT_EQ(points.size(), 20u);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].x, 10 + 2 * static_cast<double>(i / 5));
    EXPECT_EQ(points[i].y, static_cast<double>(i % 5) - 2);
  }
  EXPECT_FALSE(charts->picture->pixmap().isNull());

  // The table changing after the analysis changes nothing drawn.
  // Treatment 1 holds 8..12: quartiles 9 and 11, whiskers at 8 and 12.
  table.table.SetNumber(1, 0, 1000);
  charts->kindBox->setCurrentIndex(2);  // box plots
  ASSERT_TRUE(charts->CurrentChart());
  const charts::Box& first = charts->CurrentChart()->boxes.at(0);
  EXPECT_EQ(first.lowerWhisker, 8);
  EXPECT_EQ(first.upperWhisker, 12);
  EXPECT_TRUE(first.outliers.empty());

  QTemporaryDir dir;
  const QString path = dir.filePath("caixas.svg");
  charts->saveFileName = [&] { return std::optional<QString>(path); };
  charts->saveButton->click();
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().startsWith("<?xml"));
  charts->close();

  report->Dialogs().saveFileName = [](const QString&) { return std::nullopt; };
  report->DiscardChanges();
  report->NewReport();
  EXPECT_FALSE(action->isEnabled());
}

TEST_F(AnovaChain, TheReportStartsWithWhatTheReaderLeftBlank) {
  // A table read from a CSV or spreadsheet tells its blanked cells in the report too,
  // as the batch tool does: never only in a message that is gone once closed.
  table.readerNotes = {"1 valor ausente (NA, N/A, ., -, NaN) da coluna y ficou em branco"};
  AnalyseTreatments();
  const std::string text = ReportText();
  EXPECT_EQ(text.rfind("Arquivo analisado:\r\n\r\n/dados/dic.fdt\r\n\r\nLeitura da tabela: 1 valor "
                       "ausente (NA, N/A, ., -, NaN) da coluna y ficou em branco\r\n\r\n",
                       0),
            0u)
      << text;
}

TEST_F(AnovaChain, AbandoningTheModelLeavesTheReportHiddenAndTheNextOneNumbered) {
  OnModal<ModelDialog>([](ModelDialog* m) { m->close(); });  // "Abandonar?" answered OK
  gui::RunAnovaChain(w, forms);
  EXPECT_EQ(w.ReportCount(), 1);
  EXPECT_FALSE(w.CurrentReport()->isVisible());
  EXPECT_EQ(table.disables, 0);
  EXPECT_FALSE(forms.sourceList->isVisible());

  // The next analysis: a new window numbered 2, from an empty model.
  AnalyseTreatments();
  EXPECT_EQ(w.ReportCount(), 2);
  EXPECT_EQ(w.CurrentReport()->windowTitle(), QString("Relatórios em RTF2"));
  EXPECT_TRUE(w.CurrentReport()->isVisible());
  EXPECT_EQ(forms.modelDialog->State.lines, (std::vector<std::string>{"trat", "Fim"}));
}

TEST_F(AnovaChain, NoResponseStopsBeforeTheAnalysis) {
  ModelOf({"trat"});
  Options();
  OnModal<ResponseDialog>([](ResponseDialog* v) { v->finishButton->click(); });  // Yes: abandon
  gui::RunAnovaChain(w, forms);
  EXPECT_TRUE(forms.modelDialog->State.abandoned);
  EXPECT_FALSE(forms.transformationList->isVisible());
  EXPECT_FALSE(w.CurrentReport()->isVisible());
  EXPECT_EQ(table.disables, 0);
}

TEST_F(AnovaChain, RegressionSlotsCollectTheirModelAndRunAfterTheTable) {
  ModelOf({"trat"});
  Options([](SourceListDialog* a) {
    OnModal<SourceOptionDialog>([](SourceOptionDialog* d) {
      d->regressionRadio->setChecked(true);
      d->okButton->click();
    });
    test::ClickRow(a->sourceList, 0);
  });
  // Step 5: the regression model of the slot, the term X.
  OnModal<gui::RegressionTermsDialog>([](gui::RegressionTermsDialog* r) {
    r->cb[0]->setChecked(true);
    r->okButton->click();
  });
  Responses(1);
  NoTransformation();
  gui::RunAnovaChain(w, forms);
  const anova::AnovaDialogState& state = forms.modelDialog->State;
  EXPECT_EQ(state.request.Option(1, 1).regressionTerms, std::vector<int>{1});
  const std::string text = ReportText();
  const std::size_t table = text.find("Total corrigido");
  const std::size_t regression = text.find("Regressão para a FV trat");
  ASSERT_NE(regression, std::string::npos) << text;
  EXPECT_LT(table, regression);
  EXPECT_TRUE(w.CurrentReport()->isVisible());
}

TEST_F(AnovaChain, InteractionSlotsAreSplitIntoTheReport) {
  // A 2 x 3 factorial with two repetitions.
  Table t;
  const std::size_t a = t.AddNumericColumn("A");
  const std::size_t b = t.AddNumericColumn("B");
  const std::size_t y = t.AddNumericColumn("y");
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 3; ++j) {
      for (int r = 0; r < 2; ++r) {
        const std::size_t row = t.AppendRecord();
        t.SetNumber(a, row, i);
        t.SetNumber(b, row, j);
        t.SetNumber(y, row, 10 * i + 3 * j * i + r);
      }
    }
  }
  table.toLoad = t;
  ModelOf({"A", "B", "A*B"});
  Options([](SourceListDialog* dialog) {
    OnModal<SourceOptionDialog>([](SourceOptionDialog* d) {
      d->tukeyRadio->setChecked(true);
      test::ClickRow(d->splitFactorList, 1);  // B within each level of A
      d->okButton->click();
    });
    test::ClickRow(dialog->sourceList, 2);
  });
  Responses(2);
  NoTransformation();
  gui::RunAnovaChain(w, forms);
  const std::string text = ReportText();
  EXPECT_NE(text.find("Análise do desdobramento de B dentro de cada nível de:"), std::string::npos)
      << text;
  // The split's buffer is emptied once its post-analyses are in the report.
  EXPECT_TRUE(w.StartupReport()->ReportText().empty());
  EXPECT_TRUE(w.CurrentReport()->isVisible());
}

TEST(AnovaChainFault, AFaultInTheAnalysisRestoresTheTableAndCursorAndHidesTheReport) {
  test::ScriptedPrompterScope scope;
  gui::MainWindow w;
  FailingTableSource table;
  table.toLoad = CompletelyRandomised();
  gui::AnovaForms forms{table};
  OnModal<ModelDialog>([](ModelDialog* m) {
    m->openFileButton->click();
    m->sourceLineEdit->setText("trat");
    m->addButton->click();
    m->finishButton->click();
  });
  OnModal<SourceListDialog>([](SourceListDialog* a) { a->okButton->click(); });
  OnModal<ResponseDialog>([](ResponseDialog* v) {
    test::ClickRow(v->fieldList, 1);
    v->finishButton->click();
  });
  OnModal<TransformationListDialog>([](TransformationListDialog* s) { s->finishButton->click(); });
  EXPECT_THROW(gui::RunAnovaChain(w, forms), std::runtime_error);
  EXPECT_EQ(table.disables, 1);
  EXPECT_EQ(table.enables, 1);
  EXPECT_FALSE(table.disabled);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(w.CurrentReport()->isVisible());
  // The header "Fim" wrote stays in the hidden report.
  EXPECT_EQ(w.CurrentReport()->ReportText().rfind("Arquivo analisado:", 0), 0u);
}

TEST(AnovaMenu, TheMenuEntryAnalysesTheTableWindowsFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("dic.fdt"));
  SaveFdtFile(gui::S(path), CompletelyRandomised());
  gui::SetFileDialogScript([path](const gui::FileDialog&) {
    return std::optional(gui::FileDialogAnswer{path, 0});
  });
  test::ScriptedPrompterScope scope;
  {
    gui::MainWindow w;
    gui::InstallProcedures(w);
    OnModal<ModelDialog>([](ModelDialog* m) {
      m->openFileButton->click();
      m->sourceLineEdit->setText("trat");
      m->addButton->click();
      m->finishButton->click();
    });
    OnModal<SourceListDialog>([](SourceListDialog* a) { a->okButton->click(); });
    OnModal<ResponseDialog>([](ResponseDialog* v) {
      test::ClickRow(v->fieldList, 1);
      v->finishButton->click();
    });
    OnModal<TransformationListDialog>(
        [](TransformationListDialog* s) { s->finishButton->click(); });
    w.Action(QStringLiteral("Anava1"))->trigger();

    EXPECT_TRUE(gui::TableWindow::Instance().TableOpen());
    EXPECT_TRUE(gui::TableWindow::Instance().Grid()->updatesEnabled());
    ASSERT_NE(w.CurrentReport(), nullptr);
    EXPECT_TRUE(w.CurrentReport()->isVisible());
    const std::string text = w.CurrentReport()->ReportText();
    EXPECT_EQ(text.rfind("Arquivo analisado:\r\n\r\n" + gui::S(path) + "\r\n\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("Total corrigido        19         140.000000"), std::string::npos);
  }
  gui::SetFileDialogScript({});
  gui::TableWindow::Instance().CloseTable();
}

TEST(AnovaMenu, InstallingTheProceduresEnablesAnava) {
  gui::MainWindow w;
  gui::InstallAnovaProcedures(w);
  QAction* anava = w.Action(QStringLiteral("Anava1"));
  ASSERT_NE(anava, nullptr);
  EXPECT_TRUE(anava->isEnabled());
  EXPECT_EQ(anava->text(), QString("&Anava"));
}

}  // namespace
}  // namespace ondrel

namespace ondrel {
namespace {

TEST_F(AnovaChain, EscapeAbandonsTheChainAndTheModelIsKeptForTheNextTry) {
  ModelOf({"trat"});
  OnModal<SourceListDialog>([this](SourceListDialog* a) {
    scope.prompter.Push("no");  // Escape, then "No": the dialog stays
    QTest::keyClick(a, Qt::Key_Escape);
    EXPECT_TRUE(a->isVisible());
    scope.prompter.Push("yes");
    QTest::keyClick(a, Qt::Key_Escape);
  });
  gui::RunAnovaChain(w, forms);
  EXPECT_TRUE(forms.modelDialog->State.abandoned);
  EXPECT_TRUE(scope.prompter.WasShown(anova::kAbandonAnovaQuestion));
  EXPECT_FALSE(forms.sourceList->isVisible());
  EXPECT_FALSE(forms.responses->isVisible());
  EXPECT_FALSE(w.CurrentReport()->isVisible());
  EXPECT_EQ(table.disables, 0);

  // The next try starts from the typed model.
  OnModal<ModelDialog>([](ModelDialog* m) {
    EXPECT_EQ(m->modelLineList->count(), 1);
    m->openFileButton->click();
    m->finishButton->click();
  });
  Options();
  Responses(1);
  NoTransformation();
  gui::RunAnovaChain(w, forms);
  EXPECT_EQ(forms.modelDialog->State.lines, (std::vector<std::string>{"trat", "Fim"}));
  EXPECT_TRUE(w.CurrentReport()->isVisible());
}

}  // namespace
}  // namespace ondrel
