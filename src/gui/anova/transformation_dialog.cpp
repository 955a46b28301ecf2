#include "gui/anova/transformation_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "anova/response_choice.h"
#include "anova/transformations.h"
#include "gui/anova/anova_widgets.h"
#include "gui/common/gui_prompter.h"

namespace ondrel::gui {

using namespace anova_widgets;

namespace {

QString Caption(std::uint8_t code) {
  return Q(anova::TransformationCaption(code));
}

}  // namespace

TransformationDialog::TransformationDialog(anova::AnovaDialogState& state, QWidget* parent)
    : AnovaForm(parent), state_(state) {
  setObjectName(QStringLiteral("Form_Op_VA"));
  setWindowTitle(QStringLiteral("Opções de transformação"));

  Lb_nva = Label(this, "Lb_nva", QString());
  RG_op_T = Group(this, "RG_op_T", QStringLiteral("Transformação:"));
  Rd_original = Radio(RG_op_T, "Rd_original", Caption(anova::kNoTransform));
  Rd_sqrt = Radio(RG_op_T, "Rd_sqrt", Caption(anova::kSqrt));
  rd_sqrt05 = Radio(RG_op_T, "rd_sqrt05", Caption(anova::kSqrtHalf));
  rd_sqrt1 = Radio(RG_op_T, "rd_sqrt1", Caption(anova::kSqrtOne));
  rd_log = Radio(RG_op_T, "rd_log", Caption(anova::kLog10));
  rd_ln = Radio(RG_op_T, "rd_ln", Caption(anova::kLn));
  rd_asen = Radio(RG_op_T, "rd_asen", Caption(anova::kArcsine));
  rd_asen100 = Radio(RG_op_T, "rd_asen100", Caption(anova::kArcsinePercent));
  Rd_original->setChecked(true);
  auto* options = new QVBoxLayout(RG_op_T);
  for (QRadioButton* r :
       {Rd_original, Rd_sqrt, rd_sqrt05, rd_sqrt1, rd_log, rd_ln, rd_asen, rd_asen100}) {
    options->addWidget(r);
  }
  Bt_fim = Button(this, "Bt_fim", QStringLiteral("Ok"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Lb_nva);
  layout->addWidget(RG_op_T);
  layout->addWidget(Bt_fim, 0, Qt::AlignRight);

  connect(Bt_fim, &QPushButton::clicked, this, &TransformationDialog::Bt_fimClick);
}

void TransformationDialog::Execute(int v, int t) {
  v_ = v;
  t_ = t;
  Lb_nva->setText(Q(state_.request.responses[static_cast<std::size_t>(v - 1)].name));
  exec();
}

std::uint8_t TransformationDialog::CheckedCode() const {
  const QRadioButton* buttons[] = {Rd_original, Rd_sqrt, rd_sqrt05, rd_sqrt1,
                                   rd_log,      rd_ln,   rd_asen,   rd_asen100};
  for (std::uint8_t code = 0; code <= anova::kLastTransform; ++code) {
    if (buttons[code]->isChecked()) return code;
  }
  return anova::kNoTransform;
}

void TransformationDialog::Bt_fimClick() {
  anova::StoreTransformSlot(state_.request, v_, t_, CheckedCode());
  CloseForm();
}

void TransformationDialog::ClosedByCloseBox() {
  anova::ReleaseTransformSlot(state_.request, v_);
}

}  // namespace ondrel::gui
