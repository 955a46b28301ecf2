#pragma once

#include <QDialog>

class QCloseEvent;
class QHideEvent;
class QShowEvent;

namespace ondrel::gui {

// What the analysis-of-variance dialogs share: they are reused from one analysis
// to the next, run their opening (OnOpen) each time they are shown, close
// through their close query whether a button or the window's close box asks, and
// tell the two apart, because a slot opened for a dialog left through the close
// box must be given back. Escape abandons the whole analysis after a confirmation.
class AnovaForm : public QDialog {
  Q_OBJECT

 public:
  explicit AnovaForm(QWidget* parent = nullptr);

  // True when the last closing came from one of the dialog's own buttons.
  bool ClosedByButton() const { return closedByButton_; }

 protected:
  // The opening of the dialog, run each time it is shown.
  virtual void OnOpen() {}
  // The close query: true lets the dialog close.
  virtual bool MayClose() { return true; }
  // Runs once the window's close box (not a button) has closed the dialog.
  virtual void ClosedByCloseBox() {}
  // Whether Escape abandons the analysis from this dialog (the chain's dialogs before
  // the run); those set the analysis' error flag in Abandon().
  virtual bool CanAbandon() const { return false; }
  virtual void Abandon() {}

  // Closes the dialog from one of its buttons; the close query still decides.
  void CloseForm();

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  bool buttonClosing_ = false;
  bool closedByButton_ = false;
  bool pointerOverBusy_ = false;
};

}  // namespace ondrel::gui
