#pragma once

#include <QDialog>

#include "gui/kernel/kernel_session.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace ondrel::gui {

class TableSource;
class KernelChartWindow;
class KernelChoiceDialog;

// "Kernel estimator": the column to estimate, "Analisar" that draws its density in the
// chart window and, on request, writes the data and the estimates to the start-up
// report window.
class KernelDensityDialog : public QDialog {
  Q_OBJECT

 public:
  KernelDensityDialog(TableSource& source, QWidget* parent = nullptr);
  ~KernelDensityDialog() override;

  void OpenTableFile();  // "Abrir arquivo"
  void OnColumnChanged(int index);
  void Analyse();  // "Analisar"

  KernelChartWindow& ChartWindow() const { return *chartWindow_; }
  KernelChoiceDialog& ChoiceDialog() const { return *choice_; }
  const KernelSession& Session() const { return session_; }

  QPushButton* openFileButton;
  QLabel* columnLabel;
  QComboBox* columnCombo;
  QLabel* typeLabel;
  QLabel* typeValueLabel;
  QPushButton* analyseButton;
  QPushButton* finishButton;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ListFields();
  void ShowKind(int index);

  KernelSession session_;
  KernelChoiceDialog* choice_;
  KernelChartWindow* chartWindow_;
};

}  // namespace ondrel::gui
