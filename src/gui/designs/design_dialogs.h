#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "designs/design_request.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ondrel::gui {

class MainWindow;

// "Planos experimentais": the choice of design.
class DesignChoiceDialog : public QDialog {
  Q_OBJECT

 public:
  explicit DesignChoiceDialog(QWidget* parent = nullptr);

  // The dialog was closed some other way than "Ok".
  bool closedWithoutOk = true;

  void Accept();

  QGroupBox* designGroup;
  QRadioButton* completelyRandomRadio;
  QRadioButton* randomBlocksRadio;
  QRadioButton* latticeRadio;
  QPushButton* okButton;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The counts of a DIC or DBC plan: replications or blocks, plot and subplot factors,
// first plot number.
class BlockDesignDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BlockDesignDialog(QWidget* parent = nullptr);

  // Which design the next opening is for (sets the caption on activation).
  void SetLayout(designs::BlockLayout layout) { layout_ = layout; }
  designs::BlockLayout Layout() const { return layout_; }

  int nr = 2;
  int nfp = 1;
  int nfs = 0;
  int np = 1;
  bool accepted = false;
  bool abandoned = false;

  void Accept();
  void Cancel();

  QLabel* replicatesLabel;
  QLineEdit* replicatesEdit;
  QLabel* plotFactorsLabel;
  QLineEdit* plotFactorsEdit;
  QLabel* subplotFactorsLabel;
  QLineEdit* subplotFactorsEdit;
  QLabel* firstPlotLabel;
  QLineEdit* firstPlotEdit;
  QPushButton* okButton;
  QPushButton* cancelButton;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  designs::BlockLayout layout_ = designs::BlockLayout::Blocks;
};

// Name and number of levels of each factor; its last "Ok" draws the plan.
class FactorLevelsDialog : public QDialog {
  Q_OBJECT

 public:
  FactorLevelsDialog(BlockDesignDialog& counts, QWidget* parent = nullptr);

  std::array<QString, 7> factorName;
  std::array<int, 7> factorLevelCount{};
  std::array<bool, 7> factorConfirmed{};
  int currentFactor = 1;  // the factor being edited, from 1
  // The plan was drawn, saved and reported.
  bool planSaved = false;

  void NextFactor();
  void PreviousFactor();
  void Accept();

  QLabel* factorLabel;
  QLabel* nameLabel;
  QLineEdit* nameEdit;
  QLabel* levelCountLabel;
  QLineEdit* levelCountEdit;
  QPushButton* nextButton;
  QPushButton* previousButton;
  QPushButton* okButton;
  QLabel* hintLabel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int Total() const { return counts_.nfp + counts_.nfs; }
  void MoveTo(int factor);
  void ShowFactor();
  void Generate(designs::BlockDesignRequest request);

  BlockDesignDialog& counts_;
};

// "Delineamento em látices".
class LatticeDesignDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LatticeDesignDialog(QWidget* parent = nullptr);

  int nr = 2;
  int s = 0;
  int k = 0;
  int v = 0;
  int np = 1;
  bool accepted = false;
  // Closed without a plan.
  bool closedWithoutPlan = false;

  void Accept();

  QLabel* replicatesLabel;
  QLineEdit* replicatesEdit;
  QLabel* blockCountLabel;
  QLineEdit* blockCountEdit;
  QLabel* blockSizeLabel;
  QLineEdit* blockSizeEdit;
  QLabel* firstPlotLabel;
  QLineEdit* firstPlotEdit;
  QPushButton* okButton;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
};

// The four dialogs of "&Planos experimentais", created once and reused.
struct DesignDialogs {
  explicit DesignDialogs(QWidget* parent);

  BlockDesignDialog* blockDesign;
  FactorLevelsDialog* factorLevels;
  LatticeDesignDialog* lattice;
  DesignChoiceDialog* designChoice;
};

// "&Análise" > "&Planos experimentais": the design dialog, then the DIC/DBC or the
// lattice dialogs; the field book moves to a numbered report window.
void RunDesignChain(MainWindow& w, DesignDialogs& dialogs);

}  // namespace ondrel::gui
