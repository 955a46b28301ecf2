/*
 * Edits one option slot of one line of the analysis of variance table. Execute prepares the slot
 * and runs the dialog modally; OnOk then reads the widgets, stores the slot in the shared request
 * and closes, while the close box releases the slot. The line and slot numbers set by PrepareSlot
 * are what OnOk and ClosedByCloseBox work on, so the dialog has to be opened through Execute.
 * Letter style and adjusted means belong to the whole request and are reloaded from it at each
 * opening.
 */
#include "gui/anova/source_option_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "anova/model_dialog_logic.h"
#include "anova/model_language.h"
#include "anova/source_options.h"
#include "gui/anova/anova_widgets.h"
#include "gui/anova/complex_variance_dialog.h"
#include "gui/common/gui_prompter.h"

namespace ondrel::gui {

using namespace anova_widgets;

SourceOptionDialog::SourceOptionDialog(anova::AnovaDialogState& state,
                                       ComplexVarianceDialog& varCamp, QWidget* parent)
    : AnovaForm(parent), state_(state), varCamp_(varCamp) {
  setObjectName(QStringLiteral("Form_Opcao"));
  setWindowTitle(QStringLiteral("Escolha a opção da fonte de variação selecionada"));

  sourceLabel = Label(this, "Lb_FV", QStringLiteral("FV: "));
  testGroup = Group(this, "RB_OP_media", QStringLiteral("Teste escolhido"));
  noTestRadio = Radio(testGroup, "RB_op0", QStringLiteral("Nenhum teste"));
  tukeyRadio = Radio(testGroup, "RB_op1", QStringLiteral("Teste Tukey"));
  snkRadio = Radio(testGroup, "RB_op2", QStringLiteral("Teste SNK"));
  bonferroniRadio = Radio(testGroup, "RB_op3", QStringLiteral("Teste de t de Bonferroni"));
  lsdRadio = Radio(testGroup, "RB_op4", QStringLiteral("Teste t (LSD)"));
  // "&&": a single "&" would mark an access key instead of showing itself.
  scottKnottRadio = Radio(testGroup, "RB_op5", QStringLiteral("Scott && Knott"));
  wallerDuncanRadio = Radio(testGroup, "RB_op8", QStringLiteral("Waller Duncan"));
  contrastsRadio = Radio(testGroup, "RB_op6", QStringLiteral("Contrastes"));
  regressionRadio = Radio(testGroup, "RB_op7", QStringLiteral("Regressão "));
  duncanRadio = Radio(testGroup, "RB_op9", QStringLiteral("Teste de Duncan"));
  scheffeRadio = Radio(testGroup, "RB_op10", QStringLiteral("Teste de Scheffé"));
  dunnettRadio = Radio(testGroup, "RB_op11", QStringLiteral("Teste de Dunnett (controle)"));
  // Radio buttons with the same parent exclude each other, so one initial check is enough for the
  // group to have one choice from then on.
  noTestRadio->setChecked(true);
  auto* tests = new QVBoxLayout(testGroup);
  // This is the order on screen, which differs from the order of creation: contrasts and
  // regression come last. CheckedCode does not depend on it.
  for (QRadioButton* r : {noTestRadio, tukeyRadio, snkRadio, bonferroniRadio, lsdRadio,
                          scottKnottRadio, wallerDuncanRadio, duncanRadio, scheffeRadio,
                          dunnettRadio, contrastsRadio, regressionRadio}) {
    tests->addWidget(r);
  }
  controlLabel = Label(this, "Lb_controle", QStringLiteral("Nível controle (Dunnett):"));
  controlEdit = Edit(this, "Ed_controle");
  controlEdit->setEnabled(false);
  // toggled fires both when Dunnett is checked and when another test replaces it, so the field
  // follows in both directions. It starts disabled because Dunnett starts unchecked.
  connect(dunnettRadio, &QRadioButton::toggled, controlEdit, &QLineEdit::setEnabled);
  assumptionsCheck =
      new QCheckBox(QStringLiteral("Pressupostos: resíduos entre os níveis desta FV"), this);
  assumptionsCheck->setObjectName(QStringLiteral("Ch_pressupostos"));
  letterStyleLabel = Label(this, "letterStyleLabel", QStringLiteral("Letras dos grupos:"));
  letterStyle = new QComboBox(this);
  letterStyle->setObjectName(QStringLiteral("letterStyle"));
  // In the order of anova::LetterStyle.
  letterStyle->addItems({QStringLiteral("a1, a2, a3... (padrão)"),
                         QStringLiteral("a, b, c... (a para a maior média)"),
                         QStringLiteral("a, b, c... (a para a menor média)")});
  letterStyleLabel->setBuddy(letterStyle);
  adjustedMeans = new QCheckBox(
      QStringLiteral("Médias ajustadas (mínimos quadrados) em Tukey, Bonferroni, LSD e Scheffé"),
      this);
  adjustedMeans->setObjectName(QStringLiteral("adjustedMeans"));

  splitLabel = Label(this, "Lb_mensagem", QStringLiteral("Escolha a variável a ser desdobrada: "));
  splitFactorList = List(this, "LB_var");
  alphaLabel = Label(this, "Lb_Alpha", QStringLiteral("Nível de significância:"));
  alphaEdit = Edit(this, "Edit_alpha", QStringLiteral("0.05"));
  okButton = Button(this, "Bt_Fim", QStringLiteral("Ok"));

  auto* split = new QVBoxLayout;
  split->addWidget(splitLabel);
  split->addWidget(splitFactorList, 1);
  split->addWidget(alphaLabel);
  split->addWidget(alphaEdit);
  split->addWidget(controlLabel);
  split->addWidget(controlEdit);
  split->addWidget(assumptionsCheck);
  split->addWidget(letterStyleLabel);
  split->addWidget(letterStyle);
  split->addWidget(adjustedMeans);
  split->addStretch(0);
  split->addWidget(okButton, 0, Qt::AlignRight);
  auto* body = new QHBoxLayout;
  body->addWidget(testGroup);
  body->addLayout(split, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sourceLabel);
  layout->addLayout(body);

  connect(okButton, &QPushButton::clicked, this, &SourceOptionDialog::OnOk);
}

// A false result means the slot was given up during preparation, so the dialog must not appear and
// store into it.
void SourceOptionDialog::Execute(int j, int k) {
  if (!PrepareSlot(j, k)) return;
  exec();
}

// Sets the target slot, then fills the widgets for the kind of line. Only interaction and nested
// lines show the list of factors to split; the list is cleared for the others too, so no selection
// from an earlier line can reach OnOk.
bool SourceOptionDialog::PrepareSlot(int j, int k) {
  j_ = j;
  k_ = k;
  const std::string& line = state_.request.Source(j).line;
  sourceLabel->setText(QStringLiteral("FV: ") + Q(line));
  const anova::SourceKind kind = state_.request.Source(j).kind;
  const bool splits = kind == anova::SourceKind::kInteraction || kind == anova::SourceKind::kNested;
  splitLabel->setVisible(splits);
  splitFactorList->setVisible(splits);
  splitFactorList->clear();
  letterStyle->setCurrentIndex(static_cast<int>(state_.request.letters));
  adjustedMeans->setChecked(state_.request.adjustedMeans);
  // Called before the early return because simple factor lines need their slot opened as well; its
  // answer matters only to lines that split.
  const bool asks = anova::OpenSlot(state_.request, j, k);
  if (!splits) return true;

  bool unknownName = false;
  for (const auto& name : anova::SplitFactorList(state_.request, j, state_.fields, &unknownName))
    splitFactorList->addItem(Q(name));
  // The warning appears only if the run was not yet abandoned, so opening further slots does not
  // repeat it. The flag does not stop this opening: the dialog still follows.
  if (unknownName) {
    // The analysis cannot run with this model; say so now rather than let the
    // chain stop without a word after the remaining dialogs.
    if (!state_.abandoned) CurrentPrompter().Warning(anova::kNamesCheckMessage);
    state_.abandoned = true;
  }
  // The order of the test matters: the question is put to the user only when OpenSlot asked for
  // it. Answering no goes straight on to the dialog.
  if (asks && CurrentPrompter().YesNo(anova::kComplexVarianceQuestion)) {
    return varCamp_.Execute(j, k);
  }
  return true;
}

// Each button is paired with its code by name, so neither the order on screen nor the order here
// affects the result. A new radio button needs its own pair, or checking it would yield kNoTest.
anova::TestCode SourceOptionDialog::CheckedCode() const {
  const std::pair<QRadioButton*, anova::TestCode> buttons[] = {
      {noTestRadio, anova::kNoTest},
      {tukeyRadio, anova::kTukey},
      {snkRadio, anova::kSnk},
      {bonferroniRadio, anova::kBonferroni},
      {lsdRadio, anova::kLsd},
      {scottKnottRadio, anova::kScottKnott},
      {contrastsRadio, anova::kContrasts},
      {regressionRadio, anova::kRegression},
      {wallerDuncanRadio, anova::kWallerDuncan},
      {duncanRadio, anova::kDuncan},
      {scheffeRadio, anova::kScheffe},
      {dunnettRadio, anova::kDunnett}};
  for (const auto& [button, code] : buttons) {
    if (button->isChecked()) return code;
  }
  return anova::kNoTest;
}

// Cancelling returns without touching kRatio, so the earlier K stays in force and OnOk continues.
// Invalid text shows an error and asks again, starting from the initial value and not from what
// was typed.
void SourceOptionDialog::AskKWaller() {
  Prompter& prompter = CurrentPrompter();
  while (true) {
    const auto text =
        prompter.InputText(anova::kKWallerCaption, anova::kKWallerPrompt, anova::kKWallerInitial);
    if (!text) return;
    // The locale's decimal separator is passed along so that the text can be read as the user
    // writes numbers.
    if (const auto k = anova::ReadKWaller(*text, LocaleDecimalSeparator())) {
      state_.request.kRatio = *k;
      return;
    }
    prompter.Error(anova::kKWallerErrorMessage);
  }
}

// Reads the level, asks for K if needed, and only then tries to store the slot. The settings after
// StoreSlot are written only once the slot was accepted.
void SourceOptionDialog::OnOk() {
  const anova::AlphaReading alpha = anova::ReadAlpha(S(alphaEdit->text()));
  // A corrected level is not a refusal: the user gets a warning, and the handler goes on with
  // alpha.value without a chance to retype it.
  if (alpha.corrected) {
    // The field shows the level that is used.
    alphaEdit->setText(QStringLiteral("0.05"));
    CurrentPrompter().Warning(anova::kAlphaCorrectedMessage);
  }
  const anova::TestCode code = CheckedCode();
  // K lives in the request and not in the slot, so a value entered here stays even if StoreSlot
  // refuses the slot just after.
  if (code == anova::kWallerDuncan) AskKWaller();
  // Factor lines have no list: the split position is then 0 and not used.
  const int split = SelectedRow(splitFactorList) + 1;
  // A non-empty text is the reason for a refusal. The dialog then stays open with the same line
  // and slot, so the user can change the choice and press Ok again.
  const std::string refusal = anova::StoreSlot(state_.request, j_, k_, code, alpha.value, split);
  if (!refusal.empty()) {
    CurrentPrompter().Warning(refusal);
    return;
  }
  // The control level goes into the slot's option after StoreSlot has accepted it, trimmed of
  // outer blanks. Other tests leave that member alone.
  if (code == anova::kDunnett) {
    state_.request.Option(j_, k_).control = S(controlEdit->text().trimmed());
  }
  // The request is made for the whole line; the slot number plays no part.
  if (assumptionsCheck->isChecked()) anova::AskAssumptions(state_.request, j_);
  // Relies on the combo box items having the order of the enum, as does the cast in PrepareSlot.
  state_.request.letters = static_cast<anova::LetterStyle>(letterStyle->currentIndex());
  state_.request.adjustedMeans = adjustedMeans->isChecked();
  CloseForm();
}

// The slot was claimed before the dialog opened, so leaving without Ok has to hand it back, or it
// would count as used.
void SourceOptionDialog::ClosedByCloseBox() {
  anova::ReleaseSlot(state_.request, j_);
}

}  // namespace ondrel::gui
