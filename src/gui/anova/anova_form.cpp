#include "gui/anova/anova_form.h"

#include <QCloseEvent>
#include <QShowEvent>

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
    FormActivate();
  }
}

void AnovaForm::closeEvent(QCloseEvent* event) {
  const bool byButton = buttonClosing_;
  buttonClosing_ = false;
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  closedByButton_ = byButton;
  if (!byButton) ClosedByCloseBox();
  done(byButton ? QDialog::Accepted : QDialog::Rejected);
  event->accept();
}

// QDialog closes on Escape through reject(); these dialogs leave only through
// their buttons and the close box (and the model dialog's own Escape handling).
void AnovaForm::reject() {}

}  // namespace ondrel::gui
