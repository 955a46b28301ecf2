/*
 * Collects the settings of an experimental plan through modal dialogs, then starts the drawing,
 * saving and reporting of that plan. RunDesignChain opens the choice dialog first, then either the
 * block counts followed by the factor names and levels, or the lattice sizes. The dialogs are
 * reused, so each resets its own result flag when shown, while the two give-up flags are cleared
 * by the chain. Results travel through public fields read after exec() returns. FactorLevelsDialog
 * reads its counts through a reference to BlockDesignDialog, which therefore has to be created
 * first and accepted before it opens.
 */
#include "gui/designs/design_dialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "designs/block_plan.h"
#include "designs/lattice_plan.h"
#include "gui/anova/anova_widgets.h"
#include "gui/app/main_window.h"
#include "gui/app/run_time_random.h"
#include "gui/common/gui_prompter.h"
#include "gui/designs/design_run.h"
#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"
#include "gui/table/table_window.h"

namespace ondrel::gui {

using namespace anova_widgets;

namespace {

// Shows one warning per message, in list order; an empty list shows nothing, so callers need no
// test of their own.
void ShowMessages(const std::vector<designs::CheckMessage>& messages) {
  for (const auto& m : messages) CurrentPrompter().Warning(m.text);
}

// The stretch comes first and pushes the buttons to the right edge. The row has no parent yet, so
// the caller must pass it to addLayout, which takes ownership.
QHBoxLayout* Buttons(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (auto* b : buttons) row->addWidget(b);
  return row;
}

}  // namespace

// --- DesignChoiceDialog --------------------------------------------------------------

DesignChoiceDialog::DesignChoiceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_Plan_Exp"));
  setWindowTitle(QStringLiteral("Planos experimentais"));
  designGroup = Group(this, "Gr_Delineamentos", QStringLiteral("Delineamentos"));
  completelyRandomRadio =
      Radio(designGroup, "Rd_DIC", QStringLiteral("Delineamento inteiramente casualizado (DIC)"));
  randomBlocksRadio =
      Radio(designGroup, "Rd_Dbc", QStringLiteral("Delineamento em blocos casualizados (DBC)"));
  latticeRadio = Radio(designGroup, "Rd_Lat", QStringLiteral("Delineamentos em látices (PBIB)"));
  // The three radios share designGroup as parent, so Qt keeps them exclusive. Checking one here
  // means a choice exists from the first opening on; later openings keep the user's last choice.
  randomBlocksRadio->setChecked(true);
  okButton = Button(this, "Bt_Ok", QStringLiteral("Ok"));
  okButton->setDefault(true);

  auto* group = new QVBoxLayout(designGroup);
  group->addWidget(completelyRandomRadio);
  group->addWidget(randomBlocksRadio);
  group->addWidget(latticeRadio);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(designGroup);
  layout->addLayout(Buttons({okButton}));
  connect(okButton, &QPushButton::clicked, this, &DesignChoiceDialog::Accept);
}

// Starts from "closed without Ok" at each showing, so Esc or the window's close button needs no
// handler: only Accept clears the flag.
void DesignChoiceDialog::showEvent(QShowEvent* event) {
  closedWithoutOk = true;
  QDialog::showEvent(event);
}

void DesignChoiceDialog::Accept() {
  closedWithoutOk = false;
  accept();
}

// --- BlockDesignDialog ---------------------------------------------------------------

BlockDesignDialog::BlockDesignDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_Dic"));
  setWindowTitle(QStringLiteral("Delineamento Inteiramente Casualizado - DIC"));
  replicatesLabel = Label(this, "Lb_nr", QStringLiteral("Número de Repetições:"));
  replicatesEdit = Edit(this, "Ed_nr", QStringLiteral("2"));
  plotFactorsLabel = Label(this, "Lb_NFP", QStringLiteral("Número de Fatores das Parcelas:"));
  plotFactorsEdit = Edit(this, "Ed_NFP", QStringLiteral("1"));
  subplotFactorsLabel = Label(this, "Lb_NFS", QStringLiteral("Número de Fatores das Subparcelas:"));
  subplotFactorsEdit = Edit(this, "Ed_NFS", QStringLiteral("0"));
  firstPlotLabel = Label(this, "Lb_Pn", QStringLiteral("Número da parcela  inicial:"));
  firstPlotEdit = Edit(this, "Ed_Pn", QStringLiteral("1"));
  okButton = Button(this, "Bt_Ok", QStringLiteral("Ok"));
  cancelButton = Button(this, "Bt_cancel", QStringLiteral("Cancelar"));
  cancelButton->setToolTip(QStringLiteral("Abandonar sorteio"));

  auto* form = new QFormLayout;
  form->addRow(replicatesLabel, replicatesEdit);
  form->addRow(plotFactorsLabel, plotFactorsEdit);
  form->addRow(subplotFactorsLabel, subplotFactorsEdit);
  form->addRow(firstPlotLabel, firstPlotEdit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(Buttons({okButton, cancelButton}));
  connect(okButton, &QPushButton::clicked, this, &BlockDesignDialog::Accept);
  connect(cancelButton, &QPushButton::clicked, this, &BlockDesignDialog::Cancel);
}

void BlockDesignDialog::showEvent(QShowEvent* event) {
  // One dialog serves both designs, so SetLayout must run before exec() for the caption to match.
  setWindowTitle(layout_ == designs::BlockLayout::Completely
                     ? QStringLiteral("Delineamento Inteiramente Casualizado - DIC")
                     : QStringLiteral("Delineamento em Blocos Casualizado - DBC"));
  // Forgets an "Ok" from an earlier opening; otherwise RunDesignChain would go on to the factor
  // dialog after a cancelled one.
  accepted = false;
  QDialog::showEvent(event);
}

void BlockDesignDialog::Accept() {
  std::vector<designs::CheckMessage> messages;
  const auto counts =
      designs::CheckBlockCounts(S(replicatesEdit->text()), S(plotFactorsEdit->text()),
                                S(subplotFactorsEdit->text()), S(firstPlotEdit->text()), messages);
  // Shown before the result is tested, so messages appear whether or not the counts were accepted.
  ShowMessages(messages);
  // Invalid fields leave the dialog open for correction and nr, nfp, nfs and np unchanged.
  if (!counts) return;
  nr = counts->replications;
  nfp = counts->plotFactors;
  nfs = counts->subplotFactors;
  np = counts->firstPlot;
  accepted = true;
  accept();
}

// Calls the base reject() directly because the flag is already set here without looking at
// accepted.
void BlockDesignDialog::Cancel() {
  abandoned = true;
  QDialog::reject();
}

// Qt sends both Esc and the window's close button through reject(), so this override catches the
// ways out that bypass the "Cancelar" button.
void BlockDesignDialog::reject() {
  // Closing without a valid "Ok" gives up the plan.
  if (!accepted) abandoned = true;
  QDialog::reject();
}

// --- FactorLevelsDialog --------------------------------------------------------------

FactorLevelsDialog::FactorLevelsDialog(BlockDesignDialog& counts, QWidget* parent)
    : QDialog(parent), counts_(counts) {
  setObjectName(QStringLiteral("Form_DIC_Var"));
  setWindowTitle(QStringLiteral("Nome e número de níveis dos fatores"));
  factorLabel = Label(this, "Lb_Fator", QStringLiteral("Fator 1 da parcela"));
  // The label's palette is edited as a copy and has no effect until it is set back; the same goes
  // for the font below.
  QPalette red = factorLabel->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  factorLabel->setPalette(red);
  QFont bold = factorLabel->font();
  bold.setBold(true);
  factorLabel->setFont(bold);
  nameLabel = Label(this, "Lb_Nome", QStringLiteral("Nome do Fator:"));
  nameEdit = Edit(this, "Ed_Nome");
  levelCountLabel = Label(this, "Lb_Nivel", QStringLiteral("Número de níveis do fator:"));
  levelCountEdit = Edit(this, "Ed_Nivel");
  nextButton = Button(this, "Bt_Prox", QStringLiteral("Próximo"));
  previousButton = Button(this, "Bt_Ant", QStringLiteral("Anterior"));
  okButton = Button(this, "Bt_Ok", QStringLiteral("Ok"));
  hintLabel = Label(this, "Panel1",
                    QStringLiteral("  O nome do Fator em questão deve iniciar por uma letra"));
  hintLabel->setFrameShape(QFrame::Panel);
  hintLabel->setFrameShadow(QFrame::Sunken);

  auto* form = new QFormLayout;
  form->addRow(nameLabel, nameEdit);
  form->addRow(levelCountLabel, levelCountEdit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(factorLabel);
  layout->addLayout(form);
  layout->addLayout(Buttons({previousButton, nextButton, okButton}));
  layout->addWidget(hintLabel);
  connect(nextButton, &QPushButton::clicked, this, &FactorLevelsDialog::NextFactor);
  connect(previousButton, &QPushButton::clicked, this, &FactorLevelsDialog::PreviousFactor);
  connect(okButton, &QPushButton::clicked, this, &FactorLevelsDialog::Accept);
}

// Starts a new plan at each showing: all seven slots get placeholder values and none is confirmed.
// The arrays are indexed by factor number minus one, so nfp + nfs must not exceed 7.
void FactorLevelsDialog::showEvent(QShowEvent* event) {
  factorName.fill(QStringLiteral("Var1"));
  factorLevelCount.fill(1);
  factorConfirmed.fill(false);
  planSaved = false;
  currentFactor = 1;
  nameEdit->clear();
  levelCountEdit->clear();
  ShowFactor();
  QDialog::showEvent(event);
  nameEdit->setFocus();
}

// Plot factors come first and subplot factors restart at 1. With nfp = 2 and nfs = 1, factor 3 is
// shown as "Fator 1 da subparcela".
void FactorLevelsDialog::ShowFactor() {
  const int i = currentFactor;
  factorLabel->setText(i <= counts_.nfp
                           ? QStringLiteral("Fator %1 da parcela").arg(i)
                           : QStringLiteral("Fator %1 da subparcela").arg(i - counts_.nfp));
}

// Ignores a target outside 1..Total(), which makes "Anterior" on the first factor and "Próximo" on
// the last do nothing. Text in the fields that was not stored by Accept is lost on a move.
void FactorLevelsDialog::MoveTo(int factor) {
  if (factor < 1 || factor > Total()) return;
  currentFactor = factor;
  nameEdit->clear();
  levelCountEdit->clear();
  const auto f = static_cast<std::size_t>(factor - 1);
  // Only a confirmed factor gets its values back. Accept may have stored a name or count for a
  // rejected one, but its fields come up empty.
  if (factorConfirmed[f]) {
    nameEdit->setText(factorName[f]);
    levelCountEdit->setText(QString::number(factorLevelCount[f]));
  }
  ShowFactor();
  nameEdit->setFocus();
}

void FactorLevelsDialog::NextFactor() {
  MoveTo(currentFactor + 1);
}

void FactorLevelsDialog::PreviousFactor() {
  MoveTo(currentFactor - 1);
}

// Handles "Ok" for the current factor. Before the last factor it only stores, checks and advances;
// on the last one it also requires every factor to be confirmed, checks them as a set, asks for a
// final yes and draws the plan.
void FactorLevelsDialog::Accept() {
  const auto f = static_cast<std::size_t>(currentFactor - 1);
  const QString name = nameEdit->text().trimmed();
  if (!name.isEmpty()) factorName[f] = name;
  if (const auto levels = designs::ParseDialogInteger(S(levelCountEdit->text())))
    factorLevelCount[f] = *levels;
  std::string message;
  // Overwrites the earlier state, so a confirmed factor that is edited into an invalid one loses
  // its confirmation.
  factorConfirmed[f] =
      designs::ConfirmFactor(S(name), S(levelCountEdit->text()), message).has_value();
  if (!message.empty()) CurrentPrompter().Warning(message);
  if (factorConfirmed[f] && currentFactor < Total()) {
    MoveTo(currentFactor + 1);
    return;
  }
  // Reached before the last factor only when the check failed, so the dialog stays on that factor.
  if (currentFactor < Total()) return;
  // "Próximo" can skip factors without confirming them, so reaching the last one does not prove
  // that the others are filled in. The dialog then simply stays open.
  for (int i = 0; i < Total(); ++i) {
    if (!factorConfirmed[static_cast<std::size_t>(i)]) return;
  }
  designs::BlockDesignRequest request;
  request.layout = counts_.Layout();
  request.replications = counts_.nr;
  request.firstPlot = counts_.np;
  for (int i = 0; i < Total(); ++i) {
    const auto x = static_cast<std::size_t>(i);
    // Splits the single list by position: with nfp = 2 and nfs = 1, indexes 0 and 1 go to the plot
    // factors and index 2 to the subplot factors.
    auto& side = i < counts_.nfp ? request.plotFactors : request.subplotFactors;
    side.push_back({S(factorName[x]), factorLevelCount[x]});
  }
  const auto fault = designs::CheckFactorSet(request);
  // Runs after the request was filled, so it changes the names the dialog shows, not those in the
  // request. It also runs when the set check found a fault.
  for (int i = 0; i < Total(); ++i) {
    const auto x = static_cast<std::size_t>(i);
    factorName[x] = Q(designs::UpperAsciiLetters(S(factorName[x])));
  }
  if (fault) {
    CurrentPrompter().Warning(*fault);
    return;
  }
  if (!CurrentPrompter().YesNo(designs::msg::kAllOk)) {
    // After a "no", reloads the last factor, now with its upper-case name. All confirmations stay,
    // so the user can step back and edit.
    MoveTo(currentFactor);
    return;
  }
  Generate(std::move(request));
}

void FactorLevelsDialog::Generate(designs::BlockDesignRequest request) {
  TableWindow::Instance().CloseTable();
  // Hides the dialog and ends its modal loop, but exec() returns only after this handler does. The
  // plan is therefore saved and reported before RunDesignChain continues.
  accept();
  // The parent window is passed because this dialog is already hidden. The lambda refers to the
  // local request, so it must not be kept beyond this call.
  planSaved = SaveAndReportPlan(
      parentWidget(),
      [&request](std::uint64_t seed) { return designs::DrawBlockPlan(request, seed); },
      designs::msg::kStructureError, true);
}

// --- LatticeDesignDialog -------------------------------------------------------------

LatticeDesignDialog::LatticeDesignDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_LAT"));
  setWindowTitle(QStringLiteral("Delineamento em látices"));
  replicatesLabel = Label(this, "Lb_nr", QStringLiteral("Número de Repetições (r):"));
  replicatesEdit = Edit(this, "Ed_nr", QStringLiteral("2"));
  blockCountLabel = Label(this, "Lb_K", QStringLiteral("Número de blocos (s):"));
  blockCountEdit = Edit(this, "Ed_K");
  blockSizeLabel =
      Label(this, "Lb_V", QStringLiteral("Tamanho dos blocos k (k=s para os látices):"));
  blockSizeEdit = Edit(this, "Ed_V");
  firstPlotLabel = Label(this, "Lb_Pn", QStringLiteral("Número da parcela  inicial:"));
  firstPlotEdit = Edit(this, "Ed_Pn", QStringLiteral("1"));
  okButton = Button(this, "Bt_Ok", QStringLiteral("Ok"));

  auto* form = new QFormLayout;
  form->addRow(replicatesLabel, replicatesEdit);
  form->addRow(blockCountLabel, blockCountEdit);
  form->addRow(blockSizeLabel, blockSizeEdit);
  form->addRow(firstPlotLabel, firstPlotEdit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(Buttons({okButton}));
  connect(okButton, &QPushButton::clicked, this, &LatticeDesignDialog::Accept);
}

// Only accepted is reset here; closedWithoutPlan keeps its value until the caller clears it, as
// RunDesignChain does before exec().
void LatticeDesignDialog::showEvent(QShowEvent* event) {
  RunTimeRandom().SeedFromClock();
  accepted = false;
  QDialog::showEvent(event);
}

void LatticeDesignDialog::reject() {
  if (!accepted) closedWithoutPlan = true;
  QDialog::reject();
}

void LatticeDesignDialog::Accept() {
  std::vector<designs::CheckMessage> messages;
  const auto request =
      designs::CheckLatticeFields(S(replicatesEdit->text()), S(blockCountEdit->text()),
                                  S(blockSizeEdit->text()), S(firstPlotEdit->text()), messages);
  ShowMessages(messages);
  if (!request) return;
  nr = request->replications;
  s = request->blocks;
  k = request->blockSize;
  // Derived from the two sizes, not typed: s = 4 blocks of k = 4 give v = 16.
  v = k * s;
  np = request->firstPlot;
  accepted = true;
  TableWindow::Instance().CloseTable();
  accept();
  const designs::LatticeRequest r = *request;
  if (!SaveAndReportPlan(
          parentWidget(),
          [&r](std::uint64_t seed) { return designs::DrawLatticePlan(r, seed, CurrentPrompter()); },
          designs::msg::kLatticeStructureError, false)) {
    // A valid "Ok" whose plan was not completed counts as a give-up, so RunDesignChain stops there
    // as it does for a closed dialog.
    closedWithoutPlan = true;
  }
}

// --- The chain -----------------------------------------------------------------------

DesignDialogs::DesignDialogs(QWidget* parent)
    : blockDesign(new BlockDesignDialog(parent)),
      factorLevels(new FactorLevelsDialog(*blockDesign, parent)),
      lattice(new LatticeDesignDialog(parent)),
      designChoice(new DesignChoiceDialog(parent)) {}

// Each exec() blocks until its dialog closes, so the flags tested after it are final. The startup
// report is cleared and the numbered report opened before the choice, so both have happened even
// when the user backs out.
void RunDesignChain(MainWindow& w, DesignDialogs& dialogs) {
  if (ReportWindow* startup = w.StartupReport()) startup->ClearReport();
  w.OpenNumberedReport(true);
  dialogs.designChoice->exec();
  if (dialogs.designChoice->closedWithoutOk) return;
  // Both flags are cleared although only one branch will run. Otherwise a DIC plan abandoned
  // earlier would leave abandoned set and stop a later lattice run at the test below.
  dialogs.lattice->closedWithoutPlan = false;
  dialogs.blockDesign->abandoned = false;
  if (dialogs.designChoice->completelyRandomRadio->isChecked() ||
      dialogs.designChoice->randomBlocksRadio->isChecked()) {
    dialogs.blockDesign->SetLayout(dialogs.designChoice->completelyRandomRadio->isChecked()
                                       ? designs::BlockLayout::Completely
                                       : designs::BlockLayout::Blocks);
    dialogs.blockDesign->exec();
    if (dialogs.blockDesign->accepted) dialogs.factorLevels->exec();
  }
  if (dialogs.designChoice->latticeRadio->isChecked()) dialogs.lattice->exec();
  if (dialogs.blockDesign->abandoned || dialogs.lattice->closedWithoutPlan) return;
  TableWindow& tables = TableWindow::Instance();
  if (tables.TableOpen()) tables.CloseTable();
  ReportWindow* current = HandStartupTextToCurrentReport();
  // There may be no current report, and an empty one is not brought forward.
  if (current != nullptr && !current->ReportText().empty()) {
    BringReportToFront(current);
  }
}

}  // namespace ondrel::gui
