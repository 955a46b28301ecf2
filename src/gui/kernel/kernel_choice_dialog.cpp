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

  Kernel_g = new QGroupBox(QStringLiteral("Kernel"), this);
  Kernel_g->setObjectName(QStringLiteral("Kernel_g"));
  auto* kl = new QVBoxLayout(Kernel_g);
  RB_uniform =
      Radio(Kernel_g, kl, "RB_uniform", Q(std::string(KernelCaption(KernelKind::Uniform))));
  RB_triangular =
      Radio(Kernel_g, kl, "RB_triangular", Q(std::string(KernelCaption(KernelKind::Triangular))));
  RB_Epa = Radio(Kernel_g, kl, "RB_Epa", Q(std::string(KernelCaption(KernelKind::Epanechnikov))));
  Rd_Quartica =
      Radio(Kernel_g, kl, "Rd_Quartica", Q(std::string(KernelCaption(KernelKind::Quartic))));
  Rd_normal = Radio(Kernel_g, kl, "Rd_normal", Q(std::string(KernelCaption(KernelKind::Gaussian))));
  Rd_normal->setChecked(true);

  GroupBox1 = new QGroupBox(QStringLiteral("Smooth parameter (h)"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* hl = new QVBoxLayout(GroupBox1);
  RB_Hopt = Radio(GroupBox1, hl, "RB_Hopt", Q(std::string(BandwidthCaption(BandwidthRule::H1))));
  RB_hg = Radio(GroupBox1, hl, "RB_hg", Q(std::string(BandwidthCaption(BandwidthRule::H2))));
  RB_Hq = Radio(GroupBox1, hl, "RB_Hq", Q(std::string(BandwidthCaption(BandwidthRule::H3))));
  Rb_Hg_2 = Radio(GroupBox1, hl, "Rb_Hg_2", Q(std::string(BandwidthCaption(BandwidthRule::H4))));
  RB_hg->setChecked(true);

  Button1 = new QPushButton(QStringLiteral("Ok"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] { accept(); });

  auto* layout = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  groups->addWidget(Kernel_g);
  groups->addWidget(GroupBox1);
  layout->addLayout(groups);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(Button1);
  layout->addLayout(bottom);
}

void KernelChoiceDialog::Execute() {
  exec();
}

void KernelChoiceDialog::reject() {}

KernelKind KernelChoiceDialog::Kernel() const {
  if (RB_uniform->isChecked()) return KernelKind::Uniform;
  if (RB_triangular->isChecked()) return KernelKind::Triangular;
  if (RB_Epa->isChecked()) return KernelKind::Epanechnikov;
  if (Rd_Quartica->isChecked()) return KernelKind::Quartic;
  return KernelKind::Gaussian;
}

BandwidthRule KernelChoiceDialog::Rule() const {
  if (RB_Hopt->isChecked()) return BandwidthRule::H1;
  if (RB_Hq->isChecked()) return BandwidthRule::H3;
  if (Rb_Hg_2->isChecked()) return BandwidthRule::H4;
  return BandwidthRule::H2;
}

}  // namespace ondrel::gui
