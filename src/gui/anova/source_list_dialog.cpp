#include "gui/anova/source_list_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "anova/source_options.h"
#include "gui/anova/anova_widgets.h"
#include "gui/anova/source_option_dialog.h"
#include "gui/app/desktop_open.h"
#include "gui/common/gui_prompter.h"

namespace ondrel::gui {

using namespace anova_widgets;

SourceListDialog::SourceListDialog(anova::AnovaDialogState& state, SourceOptionDialog& opcao,
                                   QWidget* parent)
    : AnovaForm(parent), state_(state), opcao_(opcao) {
  setObjectName(QStringLiteral("Form_Anova1"));
  setWindowTitle(QStringLiteral("Opções do quadro da análise de variância"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  Lab_mensagem = Label(this, "Lab_mensagem",
                       QStringLiteral("Dê um clique na FV para escolher os testes a serem "
                                      "realizados (máximo de 7 por FV):"));
  LstBox_FV1 = List(this, "LstBox_FV1");
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setStyleHint(QFont::TypeWriter);
  LstBox_FV1->setFont(fixed);
  Bt_Ok = Button(this, "Bt_Ok", QStringLiteral("Ok"));
  Ajuda = Button(this, "Ajuda", QStringLiteral("Ajuda"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Ajuda);
  buttons->addWidget(Bt_Ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Lab_mensagem);
  layout->addWidget(LstBox_FV1, 1);
  layout->addLayout(buttons);
  resize(520, 360);

  connect(LstBox_FV1, &QListWidget::itemClicked, this, &SourceListDialog::LstBox_FV1DblClick);
  connect(Bt_Ok, &QPushButton::clicked, this, &SourceListDialog::Bt_OkClick);
  connect(Ajuda, &QPushButton::clicked, this, &SourceListDialog::AjudaClick);
}

void SourceListDialog::FormActivate() {
  LstBox_FV1->clear();
  for (int j = 1; j < state_.request.SourceCount(); ++j) {
    LstBox_FV1->addItem(Q(state_.request.Source(j).line));
  }
  anova::OpenSourceOptions(state_.request);
}

void SourceListDialog::LstBox_FV1DblClick() {
  const int row = SelectedRow(LstBox_FV1);
  if (row < 0) return;
  const int j = row + 1;
  const anova::SlotStart start = anova::BeginSlot(state_.request, j);
  if (start.slot == 0) {
    CurrentPrompter().Warning(start.message);
    return;
  }
  opcao_.Execute(j, start.slot);
}

void SourceListDialog::Bt_OkClick() {
  CloseForm();
}

void SourceListDialog::AjudaClick() {
  OpenWithDesktop(QUrl::fromLocalFile(ManualIndexPath()));
}

}  // namespace ondrel::gui
