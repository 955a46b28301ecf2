/*
 * Lets the user pick the transformation for one slot of one response. Execute records the response
 * and slot numbers and runs the dialog; Ok stores the checked code there, and the close box
 * releases the slot. Both endings use the recorded numbers, so Execute has to come first.
 */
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

  responseLabel = Label(this, "Lb_nva", QString());
  transformationGroup = Group(this, "RG_op_T", QStringLiteral("Transformação:"));
  originalRadio = Radio(transformationGroup, "Rd_original", Caption(anova::kNoTransform));
  sqrtRadio = Radio(transformationGroup, "Rd_sqrt", Caption(anova::kSqrt));
  sqrtHalfRadio = Radio(transformationGroup, "rd_sqrt05", Caption(anova::kSqrtHalf));
  sqrtOneRadio = Radio(transformationGroup, "rd_sqrt1", Caption(anova::kSqrtOne));
  log10Radio = Radio(transformationGroup, "rd_log", Caption(anova::kLog10));
  lnRadio = Radio(transformationGroup, "rd_ln", Caption(anova::kLn));
  arcsineRadio = Radio(transformationGroup, "rd_asen", Caption(anova::kArcsine));
  arcsinePercentRadio = Radio(transformationGroup, "rd_asen100", Caption(anova::kArcsinePercent));
  originalRadio->setChecked(true);
  auto* options = new QVBoxLayout(transformationGroup);
  for (QRadioButton* r : {originalRadio, sqrtRadio, sqrtHalfRadio, sqrtOneRadio, log10Radio,
                          lnRadio, arcsineRadio, arcsinePercentRadio}) {
    options->addWidget(r);
  }
  finishButton = Button(this, "Bt_fim", QStringLiteral("Ok"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(responseLabel);
  layout->addWidget(transformationGroup);
  layout->addWidget(finishButton, 0, Qt::AlignRight);

  connect(finishButton, &QPushButton::clicked, this, &TransformationDialog::OnFinish);
}

// Responses count from 1 but the vector from 0, so response 1 reads element 0. A v of 0 would
// index far outside the vector; the caller has to pass a valid number.
void TransformationDialog::Execute(int v, int t) {
  v_ = v;
  t_ = t;
  responseLabel->setText(Q(state_.request.responses[static_cast<std::size_t>(v - 1)].name));
  exec();
}

std::uint8_t TransformationDialog::CheckedCode() const {
  // The position in this array is the returned code: with log10Radio checked, the loop stops at
  // index 4 and returns 4. Reordering the entries would change what is stored.
  const QRadioButton* buttons[] = {originalRadio, sqrtRadio, sqrtHalfRadio, sqrtOneRadio,
                                   log10Radio,    lnRadio,   arcsineRadio,  arcsinePercentRadio};
  // The bound must stay below the eight entries of the array, so a new transformation code needs
  // its button added above as well.
  for (std::uint8_t code = 0; code <= anova::kLastTransform; ++code) {
    if (buttons[code]->isChecked()) return code;
  }
  return anova::kNoTransform;
}

void TransformationDialog::OnFinish() {
  anova::StoreTransformSlot(state_.request, v_, t_, CheckedCode());
  CloseForm();
}

// The slot was reserved before opening; without this it would stay taken with no choice stored.
void TransformationDialog::ClosedByCloseBox() {
  anova::ReleaseTransformSlot(state_.request, v_);
}

}  // namespace ondrel::gui
