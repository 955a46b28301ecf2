/*
 * Shows the lines of the analysis of variance table and turns a click on one into a free option
 * slot of that line. OnOpen refills the list from the shared request, so row and line numbers stay
 * in step. A click claims a slot first and then hands it to the option dialog, which fills it or
 * gives it back.
 */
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
  // CustomizeWindowHint drops the default window decorations, so a title bar without a close
  // button is left.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  messageLabel = Label(this, "Lab_mensagem",
                       QStringLiteral("Dê um clique na FV para escolher os testes a serem "
                                      "realizados (máximo de 7 por FV):"));
  sourceList = List(this, "LstBox_FV1");
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setStyleHint(QFont::TypeWriter);
  sourceList->setFont(fixed);
  okButton = Button(this, "Bt_Ok", QStringLiteral("Ok"));
  helpButton = Button(this, "Ajuda", QStringLiteral("Ajuda"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(helpButton);
  buttons->addWidget(okButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(messageLabel);
  layout->addWidget(sourceList, 1);
  layout->addLayout(buttons);
  resize(520, 360);

  connect(sourceList, &QListWidget::itemClicked, this, &SourceListDialog::OnSourceChosen);
  connect(okButton, &QPushButton::clicked, this, &SourceListDialog::OnOk);
  connect(helpButton, &QPushButton::clicked, this, &SourceListDialog::OnHelp);
}

void SourceListDialog::OnOpen() {
  sourceList->clear();
  for (int j = 1; j < state_.request.SourceCount(); ++j) {
    sourceList->addItem(Q(state_.request.Source(j).line));
  }
  anova::OpenSourceOptions(state_.request);
}

void SourceListDialog::OnSourceChosen() {
  const int row = SelectedRow(sourceList);
  if (row < 0) return;
  const int j = row + 1;
  const anova::SlotStart start = anova::BeginSlot(state_.request, j);
  // Slot 0 means that none could be given, and the message says why. Nothing was claimed then, so
  // there is nothing to release.
  if (start.slot == 0) {
    CurrentPrompter().Warning(start.message);
    return;
  }
  opcao_.Execute(j, start.slot);
}

void SourceListDialog::OnOk() {
  CloseForm();
}

void SourceListDialog::OnHelp() {
  OpenWithDesktop(QUrl::fromLocalFile(ManualIndexPath()));
}

}  // namespace ondrel::gui
