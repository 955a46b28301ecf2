/*
 * Runs the Kruskal-Wallis or Friedman test on columns of the open table and puts the result in the
 * start-up report window. The combos mirror the table's columns in order, so a combo index doubles
 * as a column number; ListColumns builds that match and showEvent rebuilds it when the table has
 * changed while the dialog was hidden. Analyse checks the choices, fills a request from those
 * indexes, runs it with the table grid held still, and then either warns or writes the report.
 * RunFinished is emitted on each way out of Analyse that returns normally.
 */
#include "gui/nonparametric/nonparametric_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/locale_separator.h"
#include "gui/common/gui_prompter.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/table/table_source.h"
#include "nonparametric/nonparametric_engine.h"
#include "nonparametric/nonparametric_messages.h"
#include "nonparametric/nonparametric_report.h"

namespace ondrel::gui {

using namespace ondrel::nonparametric;

namespace {

// The busy cursor and a still table grid while the run reads the table, undone
// however the run ends (the application's guard reports an exception).
class BusyTable {
 public:
  explicit BusyTable(TableSource& table) : table_(table) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    table_.DisableControls();
  }
  // Undoes the constructor's two steps in reverse order. Qt stacks override cursors, so this one
  // restore matches the one set above.
  ~BusyTable() {
    table_.EnableControls();
    QApplication::restoreOverrideCursor();
  }
  // A copy would run the destructor a second time, enabling the grid early and popping a cursor it
  // had not pushed.
  BusyTable(const BusyTable&) = delete;
  BusyTable& operator=(const BusyTable&) = delete;

 private:
  TableSource& table_;
};

// Whether the combo lists exactly the table's columns.
bool ListsColumns(const QComboBox& box, const Table& table) {
  // The counts are compared first, so the loop below can index both sides. It also catches a table
  // that merely gained a column: names A, B against A, B, C differ here.
  if (static_cast<std::size_t>(box.count()) != table.ColumnCount()) return false;
  for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
    // Compared position by position, because the index is later used as the column number. The
    // same names in another order therefore count as a different table.
    if (S(box.itemText(static_cast<int>(c))) != table.Name(c)) return false;
  }
  return true;
}

}  // namespace

NonparametricDialog::NonparametricDialog(TableSource& table, QWidget* parent)
    : QDialog(parent), table_(table) {
  setObjectName(QStringLiteral("NaoParametricos"));
  setWindowTitle(QStringLiteral("Testes não paramétricos"));

  openFileButton = new QPushButton(QStringLiteral("Arquivo"), this);
  openFileButton->setObjectName(QStringLiteral("Abrir_arq"));
  // The object name is set apart from the member name, so each combo can be found by the name
  // passed here.
  auto combo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    return c;
  };
  classificationCombo = combo("VarClass");
  responseCombo = combo("VarResp");
  blockCombo = combo("VarBloco");
  blocksCheck = new QCheckBox(QStringLiteral("Blocos (teste de Friedman):"), this);
  blocksCheck->setObjectName(QStringLiteral("Ch_blocos"));
  alphaEdit = new QLineEdit(QStringLiteral("0.05"), this);
  alphaEdit->setObjectName(QStringLiteral("Ealpha"));
  analyseButton = new QPushButton(QStringLiteral("Analisar"), this);
  analyseButton->setObjectName(QStringLiteral("Bt_analisar"));
  closeButton = new QPushButton(QStringLiteral("Sair"), this);
  closeButton->setObjectName(QStringLiteral("Bt_sair"));

  auto* grid = new QGridLayout;
  grid->addWidget(openFileButton, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Classificação (tratamentos):"), this), 1, 0);
  grid->addWidget(classificationCombo, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Resposta:"), this), 2, 0);
  grid->addWidget(responseCombo, 2, 1);
  grid->addWidget(blocksCheck, 3, 0);
  grid->addWidget(blockCombo, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Nível de significância das comparações:"), this), 4,
                  0);
  grid->addWidget(alphaEdit, 4, 1);
  auto* hint = new QLabel(
      QStringLiteral("Sem blocos: teste de Kruskal-Wallis. Com blocos completos: teste de "
                     "Friedman."),
      this);
  hint->setWordWrap(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(analyseButton);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(hint);
  layout->addLayout(buttons);

  // An unticked box emits no toggled signal at start, so the combo has to be disabled by hand to
  // agree with it.
  blockCombo->setEnabled(false);
  connect(blocksCheck, &QCheckBox::toggled, blockCombo, &QWidget::setEnabled);
  connect(openFileButton, &QPushButton::clicked, this, [this] { OpenTableFile(); });
  connect(analyseButton, &QPushButton::clicked, this, [this] { Analyse(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
}

void NonparametricDialog::showEvent(QShowEvent* event) {
  // The choices stay from one use to the next, unless the table window has opened,
  // changed or closed the table meanwhile.
  const bool open = table_.TableOpen();
  // One combo stands for all three, since ListColumns fills them together. With no table open,
  // leftover names are the sign that the lists are stale; the current table is not asked for in
  // that case.
  if (open ? !ListsColumns(*classificationCombo, table_.CurrentTable())
           : classificationCombo->count() > 0) {
    ListColumns();
  }
  QDialog::showEvent(event);
}

void NonparametricDialog::ListColumns() {
  // Cleared before the test for an open table, so that without one the combos end up empty with
  // index -1, which Analyse refuses.
  for (QComboBox* c : {classificationCombo, responseCombo, blockCombo}) c->clear();
  if (!table_.TableOpen()) return;
  const Table& t = table_.CurrentTable();
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
    for (QComboBox* box : {classificationCombo, responseCombo, blockCombo})
      box->addItem(Q(t.Name(c)));
  }
  // A first guess the user corrects: treatments, then the response, then the blocks.
  const int n = static_cast<int>(t.ColumnCount());
  // Four columns give indexes 0, 3 and 1; two give 0, 1 and no block; a single column gives 0 and
  // nothing else. The explicit -1 matters because a QComboBox selects its first item by itself
  // when items are added.
  classificationCombo->setCurrentIndex(n > 0 ? 0 : -1);
  responseCombo->setCurrentIndex(n > 1 ? n - 1 : -1);
  blockCombo->setCurrentIndex(n > 2 ? 1 : -1);
}

void NonparametricDialog::OpenTableFile() {
  if (table_.TableOpen()) table_.CloseTable();
  table_.LoadTable();
  // Listed whether or not a table was loaded, so names from the closed table do not linger.
  ListColumns();
}

void NonparametricDialog::Analyse() {
  Prompter& prompter = CurrentPrompter();
  // The block choice counts only while its box is ticked. The casts to size_t further down rely on
  // this check, as -1 would turn into a huge column number.
  if (!table_.TableOpen() || classificationCombo->currentIndex() < 0 ||
      responseCombo->currentIndex() < 0 ||
      (blocksCheck->isChecked() && blockCombo->currentIndex() < 0)) {
    prompter.Warning(kNoTableMessage);
    emit RunFinished(false);
    return;
  }
  NonparametricRequest request;
  const auto alpha = ReadAlpha(S(alphaEdit->text()));
  if (!alpha) {
    prompter.Warning(kAlphaMessage);
    emit RunFinished(false);
    return;
  }
  request.alpha = *alpha;
  request.fileName = table_.FileName();
  request.classColumn = static_cast<std::size_t>(classificationCombo->currentIndex());
  request.responseColumn = static_cast<std::size_t>(responseCombo->currentIndex());
  // Left unset without blocks, even if the disabled combo still shows a column.
  if (blocksCheck->isChecked())
    request.blockColumn = static_cast<std::size_t>(blockCombo->currentIndex());
  request.decimalSeparator = DefaultDecimalSeparator();

  NonparametricResult result;
  {
    // The inner block ends the busy state before any message or report appears, so the user meets
    // those with the normal cursor and a live grid.
    const BusyTable busy(table_);
    result = RunNonparametric(request, table_.CurrentTable());
  }
  // An empty refusal text is the mark of a completed run.
  if (!result.refusal.empty()) {
    prompter.Warning(result.refusal);
    emit RunFinished(false);
    return;
  }
  ReportWindow* report = StartupReportWindow();
  if (report) report->SetReportText(WriteNonparametricReport(request, result));
  BringReportToFront(report);
  emit RunFinished(true);
}

}  // namespace ondrel::gui
