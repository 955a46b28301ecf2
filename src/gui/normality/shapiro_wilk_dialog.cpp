/*
 * Offers three Shapiro-Wilk actions from the main menu: testing chosen table columns, listing the
 * coefficients for a sample size, and finding the probability of a given W. The first goes through
 * the column dialog, which loads a fresh table each time it is shown and leaves it open for the
 * action to read and close. The other two need no table and ask for their numbers one at a time.
 * All three hand their finished text to one helper that fills the start-up report window.
 */
#include "gui/normality/shapiro_wilk_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/number_text.h"
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/common/gui_prompter.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/table/table_source.h"
#include "normality/shapiro_report.h"

namespace ondrel::gui {
namespace {

void ShowInStartupReport(const std::string& text) {
  ReportWindow* s = StartupReportWindow();
  // Without a start-up report window the text is dropped and nothing is shown.
  if (s == nullptr) return;
  s->SetReportText(text);
  BringReportToFront(s);
}

}  // namespace

ShapiroWilkColumnsDialog::ShapiroWilkColumnsDialog(TableSource& table, QWidget* parent)
    : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("TSW01"));
  setWindowTitle(QStringLiteral("Variáveis a analisar"));
  auto* label = new QLabel(
      QStringLiteral("Use o Control ou  o Shift juntamente com o mouse para selecionar:"), this);
  columnList = new QListWidget(this);
  columnList->setObjectName(QStringLiteral("SW_LB"));
  // Extended selection is what gives Control and Shift the meaning the label describes.
  columnList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  finishButton = new QPushButton(QStringLiteral("Finalizar"), this);
  finishButton->setObjectName(QStringLiteral("Finalizar"));
  cancelButton = new QPushButton(QStringLiteral("Cancelar"), this);
  cancelButton->setObjectName(QStringLiteral("Cancelar"));
  // The accepted or rejected result is what ShapiroApplyToSample tests after exec.
  connect(finishButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* l = new QVBoxLayout(this);
  l->addWidget(label);
  l->addWidget(columnList, 1);
  auto* row = new QHBoxLayout();
  row->addWidget(finishButton);
  row->addWidget(cancelButton);
  l->addLayout(row);
}

// Fills the list in column order, so a row number is also a column number. The list is emptied
// first; if no table ends up open, it stays empty.
void ShapiroWilkColumnsDialog::Activate() {
  columnList->clear();
  table_.CloseTable();
  table_.LoadTable();
  if (!table_.TableOpen()) return;
  const Table& t = table_.CurrentTable();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) columnList->addItem(Q(t.Name(c)));
}

void ShapiroWilkColumnsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // After the dialog is up, as activation comes after showing.
  QTimer::singleShot(0, this, [this] { Activate(); });
}

void ShapiroApplyToSample(ShapiroWilkColumnsDialog& dialog, TableSource& table) {
  if (dialog.exec() != QDialog::Accepted) return;
  std::vector<std::size_t> columns;
  // Walking the rows gives ascending column numbers whatever order the user clicked in: choosing
  // row 3 and then row 1 yields 1, 3.
  for (int i = 0; i < dialog.columnList->count(); ++i) {
    if (dialog.columnList->item(i)->isSelected()) columns.push_back(static_cast<std::size_t>(i));
  }
  std::string text;
  if (table.TableOpen()) {
    text = ReaderNotesHead(table) +
           normality::ShapiroColumnsReport(table.CurrentTable(), columns, CurrentPrompter());
  } else {
    // Accepting with no table open still asks for a report, on an empty table with no columns, so
    // the report code decides what to say.
    text = normality::ShapiroColumnsReport(Table(), {}, CurrentPrompter());
  }
  ShowInStartupReport(text);
  // Closed only now, because the report text is built from the table by reference above.
  table.CloseTable();
}

// A cancelled prompt or an answer that does not parse as a whole number ends the action without
// touching the report window. The same holds when the report function returns no text.
void ShapiroCoefficients() {
  const auto answer = CurrentPrompter().InputText("Tamanho da amostra", "entre com n", "");
  if (!answer) return;
  const auto n = ParseWholeNumber(*answer);
  if (!n) return;
  if (const auto text = normality::ShapiroCoefficientsReport(*n, CurrentPrompter())) {
    ShowInStartupReport(*text);
  }
}

// The sample size is read and parsed before W is asked for, so a bad n spares the user the second
// question.
void ShapiroProbability() {
  const auto answerN = CurrentPrompter().InputText("Tamanho da amostra", "entre com n", "");
  if (!answerN) return;
  const auto n = ParseWholeNumber(*answerN);
  if (!n) return;
  const auto answerW = CurrentPrompter().InputText("Valor de W", "entre com Wc", "");
  if (!answerW) return;
  const auto w = ParseTypedNumber(*answerW);
  if (!w) return;
  if (const auto text = normality::ShapiroProbabilityReport(*n, *w, CurrentPrompter())) {
    ShowInStartupReport(*text);
  }
}

void InstallNormalityProcedures(MainWindow& w) {
  // The main window is the parent and deletes the dialog, so the menu action can keep a plain
  // pointer to it. One dialog serves every use, which is why its list is rebuilt on each showing.
  auto* dialog = new ShapiroWilkColumnsDialog(TableWindowSource(), &w);
  w.SetProcedure(QStringLiteral("Aplicar1"),
                 [dialog] { ShapiroApplyToSample(*dialog, TableWindowSource()); });
  w.SetProcedure(QStringLiteral("Calcularai1"), [] { ShapiroCoefficients(); });
  w.SetProcedure(QStringLiteral("Calcularprobabilidade1"), [] { ShapiroProbability(); });
}

}  // namespace ondrel::gui
