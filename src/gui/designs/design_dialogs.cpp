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

void ShowMessages(const std::vector<designs::CheckMessage>& messages) {
  for (const auto& m : messages) CurrentPrompter().Warning(m.text);
}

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
  Gr_Delineamentos = Group(this, "Gr_Delineamentos", QStringLiteral("Delineamentos"));
  Rd_DIC = Radio(Gr_Delineamentos, "Rd_DIC",
                 QStringLiteral("Delineamento inteiramente casualizado (DIC)"));
  Rd_Dbc = Radio(Gr_Delineamentos, "Rd_Dbc",
                 QStringLiteral("Delineamento em blocos casualizados (DBC)"));
  Rd_Lat = Radio(Gr_Delineamentos, "Rd_Lat", QStringLiteral("Delineamentos em látices (PBIB)"));
  Rd_Dbc->setChecked(true);
  Bt_Ok = Button(this, "Bt_Ok", QStringLiteral("Ok"));
  Bt_Ok->setDefault(true);

  auto* group = new QVBoxLayout(Gr_Delineamentos);
  group->addWidget(Rd_DIC);
  group->addWidget(Rd_Dbc);
  group->addWidget(Rd_Lat);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Gr_Delineamentos);
  layout->addLayout(Buttons({Bt_Ok}));
  connect(Bt_Ok, &QPushButton::clicked, this, &DesignChoiceDialog::Accept);
}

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
  Lb_nr = Label(this, "Lb_nr", QStringLiteral("Número de Repetições:"));
  Ed_nr = Edit(this, "Ed_nr", QStringLiteral("2"));
  Lb_NFP = Label(this, "Lb_NFP", QStringLiteral("Número de Fatores das Parcelas:"));
  Ed_NFP = Edit(this, "Ed_NFP", QStringLiteral("1"));
  Lb_NFS = Label(this, "Lb_NFS", QStringLiteral("Número de Fatores das Subparcelas:"));
  Ed_NFS = Edit(this, "Ed_NFS", QStringLiteral("0"));
  Lb_Pn = Label(this, "Lb_Pn", QStringLiteral("Número da parcela  inicial:"));
  Ed_Pn = Edit(this, "Ed_Pn", QStringLiteral("1"));
  Bt_Ok = Button(this, "Bt_Ok", QStringLiteral("Ok"));
  Bt_cancel = Button(this, "Bt_cancel", QStringLiteral("Cancelar"));
  Bt_cancel->setToolTip(QStringLiteral("Abandonar sorteio"));

  auto* form = new QFormLayout;
  form->addRow(Lb_nr, Ed_nr);
  form->addRow(Lb_NFP, Ed_NFP);
  form->addRow(Lb_NFS, Ed_NFS);
  form->addRow(Lb_Pn, Ed_Pn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(Buttons({Bt_Ok, Bt_cancel}));
  connect(Bt_Ok, &QPushButton::clicked, this, &BlockDesignDialog::Accept);
  connect(Bt_cancel, &QPushButton::clicked, this, &BlockDesignDialog::Cancel);
}

void BlockDesignDialog::showEvent(QShowEvent* event) {
  setWindowTitle(layout_ == designs::BlockLayout::Completely
                     ? QStringLiteral("Delineamento Inteiramente Casualizado - DIC")
                     : QStringLiteral("Delineamento em Blocos Casualizado - DBC"));
  accepted = false;
  QDialog::showEvent(event);
}

void BlockDesignDialog::Accept() {
  std::vector<designs::CheckMessage> messages;
  const auto counts = designs::CheckBlockCounts(S(Ed_nr->text()), S(Ed_NFP->text()),
                                                S(Ed_NFS->text()), S(Ed_Pn->text()), messages);
  ShowMessages(messages);
  if (!counts) return;
  nr = counts->replications;
  nfp = counts->plotFactors;
  nfs = counts->subplotFactors;
  np = counts->firstPlot;
  accepted = true;
  accept();
}

void BlockDesignDialog::Cancel() {
  abandoned = true;
  QDialog::reject();
}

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
  Lb_Fator = Label(this, "Lb_Fator", QStringLiteral("Fator 1 da parcela"));
  QPalette red = Lb_Fator->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  Lb_Fator->setPalette(red);
  QFont bold = Lb_Fator->font();
  bold.setBold(true);
  Lb_Fator->setFont(bold);
  Lb_Nome = Label(this, "Lb_Nome", QStringLiteral("Nome do Fator:"));
  Ed_Nome = Edit(this, "Ed_Nome");
  Lb_Nivel = Label(this, "Lb_Nivel", QStringLiteral("Número de níveis do fator:"));
  Ed_Nivel = Edit(this, "Ed_Nivel");
  Bt_Prox = Button(this, "Bt_Prox", QStringLiteral("Próximo"));
  Bt_Ant = Button(this, "Bt_Ant", QStringLiteral("Anterior"));
  Bt_Ok = Button(this, "Bt_Ok", QStringLiteral("Ok"));
  Panel1 = Label(this, "Panel1",
                 QStringLiteral("  O nome do Fator em questão deve iniciar por uma letra"));
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);

  auto* form = new QFormLayout;
  form->addRow(Lb_Nome, Ed_Nome);
  form->addRow(Lb_Nivel, Ed_Nivel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Lb_Fator);
  layout->addLayout(form);
  layout->addLayout(Buttons({Bt_Ant, Bt_Prox, Bt_Ok}));
  layout->addWidget(Panel1);
  connect(Bt_Prox, &QPushButton::clicked, this, &FactorLevelsDialog::NextFactor);
  connect(Bt_Ant, &QPushButton::clicked, this, &FactorLevelsDialog::PreviousFactor);
  connect(Bt_Ok, &QPushButton::clicked, this, &FactorLevelsDialog::Accept);
}

void FactorLevelsDialog::showEvent(QShowEvent* event) {
  factorName.fill(QStringLiteral("Var1"));
  factorLevelCount.fill(1);
  factorConfirmed.fill(false);
  planSaved = false;
  currentFactor = 1;
  Ed_Nome->clear();
  Ed_Nivel->clear();
  ShowFactor();
  QDialog::showEvent(event);
  Ed_Nome->setFocus();
}

void FactorLevelsDialog::ShowFactor() {
  const int i = currentFactor;
  Lb_Fator->setText(i <= counts_.nfp
                        ? QStringLiteral("Fator %1 da parcela").arg(i)
                        : QStringLiteral("Fator %1 da subparcela").arg(i - counts_.nfp));
}

void FactorLevelsDialog::MoveTo(int factor) {
  if (factor < 1 || factor > Total()) return;
  currentFactor = factor;
  Ed_Nome->clear();
  Ed_Nivel->clear();
  const auto f = static_cast<std::size_t>(factor - 1);
  if (factorConfirmed[f]) {
    Ed_Nome->setText(factorName[f]);
    Ed_Nivel->setText(QString::number(factorLevelCount[f]));
  }
  ShowFactor();
  Ed_Nome->setFocus();
}

void FactorLevelsDialog::NextFactor() {
  MoveTo(currentFactor + 1);
}

void FactorLevelsDialog::PreviousFactor() {
  MoveTo(currentFactor - 1);
}

void FactorLevelsDialog::Accept() {
  const auto f = static_cast<std::size_t>(currentFactor - 1);
  const QString name = Ed_Nome->text().trimmed();
  if (!name.isEmpty()) factorName[f] = name;
  if (const auto levels = designs::ParseDialogInteger(S(Ed_Nivel->text())))
    factorLevelCount[f] = *levels;
  std::string message;
  factorConfirmed[f] = designs::ConfirmFactor(S(name), S(Ed_Nivel->text()), message).has_value();
  if (!message.empty()) CurrentPrompter().Warning(message);
  if (factorConfirmed[f] && currentFactor < Total()) {
    MoveTo(currentFactor + 1);
    return;
  }
  if (currentFactor < Total()) return;
  for (int i = 0; i < Total(); ++i) {
    if (!factorConfirmed[static_cast<std::size_t>(i)]) return;
  }
  designs::BlockDesignRequest request;
  request.layout = counts_.Layout();
  request.replications = counts_.nr;
  request.firstPlot = counts_.np;
  for (int i = 0; i < Total(); ++i) {
    const auto x = static_cast<std::size_t>(i);
    auto& side = i < counts_.nfp ? request.plotFactors : request.subplotFactors;
    side.push_back({S(factorName[x]), factorLevelCount[x]});
  }
  const auto fault = designs::CheckFactorSet(request);
  for (int i = 0; i < Total(); ++i) {
    const auto x = static_cast<std::size_t>(i);
    factorName[x] = Q(designs::UpperAsciiLetters(S(factorName[x])));
  }
  if (fault) {
    CurrentPrompter().Warning(*fault);
    return;
  }
  if (!CurrentPrompter().YesNo(designs::msg::kAllOk)) {
    MoveTo(currentFactor);
    return;
  }
  Generate(std::move(request));
}

void FactorLevelsDialog::Generate(designs::BlockDesignRequest request) {
  TableWindow::Instance().CloseTable();
  accept();
  planSaved = SaveAndReportPlan(
      parentWidget(),
      [&request](std::uint64_t seed) { return designs::DrawBlockPlan(request, seed); },
      designs::msg::kStructureError, true);
}

// --- LatticeDesignDialog -------------------------------------------------------------

LatticeDesignDialog::LatticeDesignDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_LAT"));
  setWindowTitle(QStringLiteral("Delineamento em látices"));
  Lb_nr = Label(this, "Lb_nr", QStringLiteral("Número de Repetições (r):"));
  Ed_nr = Edit(this, "Ed_nr", QStringLiteral("2"));
  Lb_K = Label(this, "Lb_K", QStringLiteral("Número de blocos (s):"));
  Ed_K = Edit(this, "Ed_K");
  Lb_V = Label(this, "Lb_V", QStringLiteral("Tamanho dos blocos k (k=s para os látices):"));
  Ed_V = Edit(this, "Ed_V");
  Lb_Pn = Label(this, "Lb_Pn", QStringLiteral("Número da parcela  inicial:"));
  Ed_Pn = Edit(this, "Ed_Pn", QStringLiteral("1"));
  Bt_Ok = Button(this, "Bt_Ok", QStringLiteral("Ok"));

  auto* form = new QFormLayout;
  form->addRow(Lb_nr, Ed_nr);
  form->addRow(Lb_K, Ed_K);
  form->addRow(Lb_V, Ed_V);
  form->addRow(Lb_Pn, Ed_Pn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(Buttons({Bt_Ok}));
  connect(Bt_Ok, &QPushButton::clicked, this, &LatticeDesignDialog::Accept);
}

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
  const auto request = designs::CheckLatticeFields(S(Ed_nr->text()), S(Ed_K->text()),
                                                   S(Ed_V->text()), S(Ed_Pn->text()), messages);
  ShowMessages(messages);
  if (!request) return;
  nr = request->replications;
  s = request->blocks;
  k = request->blockSize;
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
    closedWithoutPlan = true;
  }
}

// --- The chain -----------------------------------------------------------------------

DesignDialogs::DesignDialogs(QWidget* parent)
    : blockDesign(new BlockDesignDialog(parent)),
      factorLevels(new FactorLevelsDialog(*blockDesign, parent)),
      lattice(new LatticeDesignDialog(parent)),
      designChoice(new DesignChoiceDialog(parent)) {}

void RunDesignChain(MainWindow& w, DesignDialogs& dialogs) {
  if (ReportWindow* startup = w.StartupReport()) startup->ClearReport();
  w.OpenNumberedReport(true);
  dialogs.designChoice->exec();
  if (dialogs.designChoice->closedWithoutOk) return;
  dialogs.lattice->closedWithoutPlan = false;
  dialogs.blockDesign->abandoned = false;
  if (dialogs.designChoice->Rd_DIC->isChecked() || dialogs.designChoice->Rd_Dbc->isChecked()) {
    dialogs.blockDesign->SetLayout(dialogs.designChoice->Rd_DIC->isChecked()
                                       ? designs::BlockLayout::Completely
                                       : designs::BlockLayout::Blocks);
    dialogs.blockDesign->exec();
    if (dialogs.blockDesign->accepted) dialogs.factorLevels->exec();
  }
  if (dialogs.designChoice->Rd_Lat->isChecked()) dialogs.lattice->exec();
  if (dialogs.blockDesign->abandoned || dialogs.lattice->closedWithoutPlan) return;
  TableWindow& tables = TableWindow::Instance();
  if (tables.TableOpen()) tables.CloseTable();
  ReportWindow* current = HandStartupTextToCurrentReport();
  if (current != nullptr && !current->ReportText().empty()) {
    BringReportToFront(current);
  }
}

}  // namespace ondrel::gui
