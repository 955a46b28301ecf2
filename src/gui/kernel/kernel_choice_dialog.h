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

  QGroupBox* kernelGroup;
  QRadioButton* uniformRadio;
  QRadioButton* triangularRadio;
  QRadioButton* epanechnikovRadio;
  QRadioButton* quarticRadio;
  QRadioButton* gaussianRadio;
  QGroupBox* bandwidthGroup;
  QRadioButton* h1Radio;
  QRadioButton* h2Radio;
  QRadioButton* h3Radio;
  QRadioButton* h4Radio;
  QPushButton* okButton;

 protected:
  void reject() override;  // Escape does not close it
};

}  // namespace ondrel::gui
