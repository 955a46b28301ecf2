/*
 * Asks for a kernel and a bandwidth rule through two sets of radio buttons. Callers run Execute,
 * which blocks until Ok, and then read Kernel and Rule, which work out their answers from the
 * buttons and keep no copy of their own. Since Ok is the way out, there is no cancelled result for
 * a caller to check.
 */
#include "gui/kernel/kernel_choice_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/common/gui_prompter.h"

namespace ondrel::gui {

using kernel::BandwidthRule;
using kernel::KernelKind;

namespace {

// Radio buttons under one parent exclude each other, so passing the right group box as parent is
// what keeps the kernel choice apart from the rule choice.
QRadioButton* Radio(QWidget* parent, QVBoxLayout* layout, const char* name, const QString& text) {
  auto* b = new QRadioButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  layout->addWidget(b);
  return b;
}

}  // namespace

KernelChoiceDialog::KernelChoiceDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("TH_K_F"));
  setWindowTitle(QStringLiteral("Escolha o Kernel e o opção de h (smooth parameter)"));
  setModal(true);

  kernelGroup = new QGroupBox(QStringLiteral("Kernel"), this);
  kernelGroup->setObjectName(QStringLiteral("Kernel_g"));
  auto* kl = new QVBoxLayout(kernelGroup);
  uniformRadio =
      Radio(kernelGroup, kl, "RB_uniform", Q(std::string(KernelCaption(KernelKind::Uniform))));
  triangularRadio = Radio(kernelGroup, kl, "RB_triangular",
                          Q(std::string(KernelCaption(KernelKind::Triangular))));
  epanechnikovRadio =
      Radio(kernelGroup, kl, "RB_Epa", Q(std::string(KernelCaption(KernelKind::Epanechnikov))));
  quarticRadio =
      Radio(kernelGroup, kl, "Rd_Quartica", Q(std::string(KernelCaption(KernelKind::Quartic))));
  gaussianRadio =
      Radio(kernelGroup, kl, "Rd_normal", Q(std::string(KernelCaption(KernelKind::Gaussian))));
  // Each group starts with one button checked; Gaussian here and H2 below match what Kernel and
  // Rule return when no other button is checked.
  gaussianRadio->setChecked(true);

  bandwidthGroup = new QGroupBox(QStringLiteral("Smooth parameter (h)"), this);
  bandwidthGroup->setObjectName(QStringLiteral("GroupBox1"));
  auto* hl = new QVBoxLayout(bandwidthGroup);
  h1Radio =
      Radio(bandwidthGroup, hl, "RB_Hopt", Q(std::string(BandwidthCaption(BandwidthRule::H1))));
  h2Radio = Radio(bandwidthGroup, hl, "RB_hg", Q(std::string(BandwidthCaption(BandwidthRule::H2))));
  h3Radio = Radio(bandwidthGroup, hl, "RB_Hq", Q(std::string(BandwidthCaption(BandwidthRule::H3))));
  h4Radio =
      Radio(bandwidthGroup, hl, "Rb_Hg_2", Q(std::string(BandwidthCaption(BandwidthRule::H4))));
  h2Radio->setChecked(true);

  okButton = new QPushButton(QStringLiteral("Ok"), this);
  okButton->setObjectName(QStringLiteral("Button1"));
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, [this] { accept(); });

  auto* layout = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  groups->addWidget(kernelGroup);
  groups->addWidget(bandwidthGroup);
  layout->addLayout(groups);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(okButton);
  layout->addLayout(bottom);
}

void KernelChoiceDialog::Execute() {
  exec();
}

// QDialog sends both Escape and a close request through reject, so the empty body keeps the dialog
// open; okButton calls accept instead.
void KernelChoiceDialog::reject() {}

KernelKind KernelChoiceDialog::Kernel() const {
  if (uniformRadio->isChecked()) return KernelKind::Uniform;
  if (triangularRadio->isChecked()) return KernelKind::Triangular;
  if (epanechnikovRadio->isChecked()) return KernelKind::Epanechnikov;
  if (quarticRadio->isChecked()) return KernelKind::Quartic;
  return KernelKind::Gaussian;
}

// H2 is the fallback, so a further rule button needs its own test here or it would be read as H2.
// BandwidthRule::User does not come from this dialog; the chart window sets it for a typed h.
BandwidthRule KernelChoiceDialog::Rule() const {
  if (h1Radio->isChecked()) return BandwidthRule::H1;
  if (h3Radio->isChecked()) return BandwidthRule::H3;
  if (h4Radio->isChecked()) return BandwidthRule::H4;
  return BandwidthRule::H2;
}

}  // namespace ondrel::gui
