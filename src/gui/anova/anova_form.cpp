#include "gui/anova/anova_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHideEvent>
#include <QShowEvent>

#include "anova/model_dialog_logic.h"
#include "gui/common/gui_prompter.h"

namespace ondrel::gui {

AnovaForm::AnovaForm(QWidget* parent) : QDialog(parent) {
  setModal(true);
}

void AnovaForm::CloseForm() {
  buttonClosing_ = true;
  close();
  buttonClosing_ = false;
}

void AnovaForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) {
    closedByButton_ = false;
    // Wide enough for the whole title: the window manager cuts a long title of a
    // narrow dialog short ("Escolha a opção d… ecionada"). The margin leaves room
    // for the title bar's buttons.
    const int titleWidth = fontMetrics().horizontalAdvance(windowTitle()) + 140;
    if (width() < titleWidth) resize(titleWidth, height());
    // A dialog that asks something while an analysis runs (the coefficients of a
    // contrast, say) is waiting for the user: it shows the ordinary pointer.
    const QCursor* busy = QApplication::overrideCursor();
    if (!pointerOverBusy_ && busy != nullptr && busy->shape() == Qt::WaitCursor) {
      QApplication::setOverrideCursor(Qt::ArrowCursor);
      pointerOverBusy_ = true;
    }
    OnOpen();
  }
}

void AnovaForm::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (!event->spontaneous() && pointerOverBusy_) {
    pointerOverBusy_ = false;
    // The procedure's error handler may have cleared every cursor already.
    if (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  }
}

void AnovaForm::closeEvent(QCloseEvent* event) {
  const bool byButton = buttonClosing_;
  buttonClosing_ = false;
  if (!MayClose()) {
    event->ignore();
    return;
  }
  closedByButton_ = byButton;
  if (!byButton) ClosedByCloseBox();
  done(byButton ? QDialog::Accepted : QDialog::Rejected);
  event->accept();
}

// Escape: after a confirmation the analysis is abandoned and every dialog of the
// chain still open closes, the ones waiting below this one included; nothing more
// is written, and the model dialog keeps the typed lines for the next try.
void AnovaForm::reject() {
  if (!CanAbandon() || !CurrentPrompter().YesNo(anova::kAbandonAnovaQuestion)) return;
  Abandon();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* form = qobject_cast<AnovaForm*>(widget); form != nullptr && form->isVisible()) {
      form->closedByButton_ = false;
      form->done(QDialog::Rejected);
    }
  }
}

}  // namespace ondrel::gui
