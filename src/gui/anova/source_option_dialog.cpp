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

  Lb_FV = Label(this, "Lb_FV", QStringLiteral("FV: "));
  RB_OP_media = Group(this, "RB_OP_media", QStringLiteral("Teste escolhido"));
  RB_op0 = Radio(RB_OP_media, "RB_op0", QStringLiteral("Nenhum teste"));
  RB_op1 = Radio(RB_OP_media, "RB_op1", QStringLiteral("Teste Tukey"));
  RB_op2 = Radio(RB_OP_media, "RB_op2", QStringLiteral("Teste SNK"));
  RB_op3 = Radio(RB_OP_media, "RB_op3", QStringLiteral("Teste de t de Bonferroni"));
  RB_op4 = Radio(RB_OP_media, "RB_op4", QStringLiteral("Teste t (LSD)"));
  // "&&": a single "&" would mark an access key instead of showing itself.
  RB_op5 = Radio(RB_OP_media, "RB_op5", QStringLiteral("Scott && Knott"));
  RB_op8 = Radio(RB_OP_media, "RB_op8", QStringLiteral("Waller Duncan"));
  RB_op6 = Radio(RB_OP_media, "RB_op6", QStringLiteral("Contrastes"));
  RB_op7 = Radio(RB_OP_media, "RB_op7", QStringLiteral("Regressão "));
  RB_op9 = Radio(RB_OP_media, "RB_op9", QStringLiteral("Teste de Duncan"));
  RB_op10 = Radio(RB_OP_media, "RB_op10", QStringLiteral("Teste de Scheffé"));
  RB_op11 = Radio(RB_OP_media, "RB_op11", QStringLiteral("Teste de Dunnett (controle)"));
  RB_op0->setChecked(true);
  auto* tests = new QVBoxLayout(RB_OP_media);
  for (QRadioButton* r : {RB_op0, RB_op1, RB_op2, RB_op3, RB_op4, RB_op5, RB_op8, RB_op9, RB_op10,
                          RB_op11, RB_op6, RB_op7}) {
    tests->addWidget(r);
  }
  Lb_controle = Label(this, "Lb_controle", QStringLiteral("Nível controle (Dunnett):"));
  Ed_controle = Edit(this, "Ed_controle");
  Ed_controle->setEnabled(false);
  connect(RB_op11, &QRadioButton::toggled, Ed_controle, &QLineEdit::setEnabled);
  Ch_pressupostos =
      new QCheckBox(QStringLiteral("Pressupostos: resíduos entre os níveis desta FV"), this);
  Ch_pressupostos->setObjectName(QStringLiteral("Ch_pressupostos"));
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

  Lb_mensagem = Label(this, "Lb_mensagem", QStringLiteral("Escolha a variável a ser desdobrada: "));
  LB_var = List(this, "LB_var");
  Lb_Alpha = Label(this, "Lb_Alpha", QStringLiteral("Nível de significância:"));
  Edit_alpha = Edit(this, "Edit_alpha", QStringLiteral("0.05"));
  Bt_Fim = Button(this, "Bt_Fim", QStringLiteral("Ok"));

  auto* split = new QVBoxLayout;
  split->addWidget(Lb_mensagem);
  split->addWidget(LB_var, 1);
  split->addWidget(Lb_Alpha);
  split->addWidget(Edit_alpha);
  split->addWidget(Lb_controle);
  split->addWidget(Ed_controle);
  split->addWidget(Ch_pressupostos);
  split->addWidget(letterStyleLabel);
  split->addWidget(letterStyle);
  split->addWidget(adjustedMeans);
  split->addStretch(0);
  split->addWidget(Bt_Fim, 0, Qt::AlignRight);
  auto* body = new QHBoxLayout;
  body->addWidget(RB_OP_media);
  body->addLayout(split, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Lb_FV);
  layout->addLayout(body);

  connect(Bt_Fim, &QPushButton::clicked, this, &SourceOptionDialog::Bt_FimClick);
}

void SourceOptionDialog::Execute(int j, int k) {
  if (!PrepareSlot(j, k)) return;
  exec();
}

bool SourceOptionDialog::PrepareSlot(int j, int k) {
  j_ = j;
  k_ = k;
  const std::string& line = state_.request.Source(j).line;
  Lb_FV->setText(QStringLiteral("FV: ") + Q(line));
  const anova::SourceKind kind = state_.request.Source(j).kind;
  const bool splits = kind == anova::SourceKind::kInteraction || kind == anova::SourceKind::kNested;
  Lb_mensagem->setVisible(splits);
  LB_var->setVisible(splits);
  LB_var->clear();
  letterStyle->setCurrentIndex(static_cast<int>(state_.request.letters));
  adjustedMeans->setChecked(state_.request.adjustedMeans);
  const bool asks = anova::OpenSlot(state_.request, j, k);
  if (!splits) return true;

  bool unknownName = false;
  for (const auto& name : anova::SplitFactorList(state_.request, j, state_.fields, &unknownName))
    LB_var->addItem(Q(name));
  if (unknownName) {
    // The analysis cannot run with this model; say so now rather than let the
    // chain stop without a word after the remaining dialogs.
    if (!state_.abandoned) CurrentPrompter().Warning(anova::kNamesCheckMessage);
    state_.abandoned = true;
  }
  if (asks && CurrentPrompter().YesNo(anova::kComplexVarianceQuestion)) {
    return varCamp_.Execute(j, k);
  }
  return true;
}

anova::TestCode SourceOptionDialog::CheckedCode() const {
  const std::pair<QRadioButton*, anova::TestCode> buttons[] = {
      {RB_op0, anova::kNoTest},     {RB_op1, anova::kTukey},      {RB_op2, anova::kSnk},
      {RB_op3, anova::kBonferroni}, {RB_op4, anova::kLsd},        {RB_op5, anova::kScottKnott},
      {RB_op6, anova::kContrasts},  {RB_op7, anova::kRegression}, {RB_op8, anova::kWallerDuncan},
      {RB_op9, anova::kDuncan},     {RB_op10, anova::kScheffe},   {RB_op11, anova::kDunnett}};
  for (const auto& [button, code] : buttons) {
    if (button->isChecked()) return code;
  }
  return anova::kNoTest;
}

void SourceOptionDialog::AskKWaller() {
  Prompter& prompter = CurrentPrompter();
  while (true) {
    const auto text =
        prompter.InputText(anova::kKWallerCaption, anova::kKWallerPrompt, anova::kKWallerInitial);
    if (!text) return;
    if (const auto k = anova::ReadKWaller(*text, LocaleDecimalSeparator())) {
      state_.request.kRatio = *k;
      return;
    }
    prompter.Error(anova::kKWallerErrorMessage);
  }
}

void SourceOptionDialog::Bt_FimClick() {
  const anova::AlphaReading alpha = anova::ReadAlpha(S(Edit_alpha->text()));
  if (alpha.corrected) {
    // The field shows the level that is used.
    Edit_alpha->setText(QStringLiteral("0.05"));
    CurrentPrompter().Warning(anova::kAlphaCorrectedMessage);
  }
  const anova::TestCode code = CheckedCode();
  if (code == anova::kWallerDuncan) AskKWaller();
  // Factor lines have no list: the split position is then 0 and not used.
  const int split = SelectedRow(LB_var) + 1;
  const std::string refusal = anova::StoreSlot(state_.request, j_, k_, code, alpha.value, split);
  if (!refusal.empty()) {
    CurrentPrompter().Warning(refusal);
    return;
  }
  if (code == anova::kDunnett) {
    state_.request.Option(j_, k_).control = S(Ed_controle->text().trimmed());
  }
  if (Ch_pressupostos->isChecked()) anova::AskAssumptions(state_.request, j_);
  state_.request.letters = static_cast<anova::LetterStyle>(letterStyle->currentIndex());
  state_.request.adjustedMeans = adjustedMeans->isChecked();
  CloseForm();
}

void SourceOptionDialog::ClosedByCloseBox() {
  anova::ReleaseSlot(state_.request, j_);
}

}  // namespace ondrel::gui
