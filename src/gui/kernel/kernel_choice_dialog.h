#pragma once

#include <QDialog>

#include "kernel/bandwidth.h"
#include "kernel/kernels.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace ondrel::gui {

// "Escolha o Kernel e o opção de h (smooth parameter)": the kernel and the bandwidth
// rule. It has no close button and closes only through "Ok"; its buttons keep their
// state between openings.
class KernelChoiceDialog : public QDialog {
  Q_OBJECT

 public:
  explicit KernelChoiceDialog(QWidget* parent = nullptr);

  // Shows the dialog modally until "Ok".
  void Execute();
  kernel::KernelKind Kernel() const;
  kernel::BandwidthRule Rule() const;

  QGroupBox* Kernel_g;
  QRadioButton* RB_uniform;
  QRadioButton* RB_triangular;
  QRadioButton* RB_Epa;
  QRadioButton* Rd_Quartica;
  QRadioButton* Rd_normal;
  QGroupBox* GroupBox1;
  QRadioButton* RB_Hopt;
  QRadioButton* RB_hg;
  QRadioButton* RB_Hq;
  QRadioButton* Rb_Hg_2;
  QPushButton* Button1;

 protected:
  void reject() override;  // Escape does not close it
};

}  // namespace ondrel::gui
