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

  QGroupBox* Gr_Delineamentos;
  QRadioButton* Rd_DIC;
  QRadioButton* Rd_Dbc;
  QRadioButton* Rd_Lat;
  QPushButton* Bt_Ok;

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

  QLabel* Lb_nr;
  QLineEdit* Ed_nr;
  QLabel* Lb_NFP;
  QLineEdit* Ed_NFP;
  QLabel* Lb_NFS;
  QLineEdit* Ed_NFS;
  QLabel* Lb_Pn;
  QLineEdit* Ed_Pn;
  QPushButton* Bt_Ok;
  QPushButton* Bt_cancel;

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

  QLabel* Lb_Fator;
  QLabel* Lb_Nome;
  QLineEdit* Ed_Nome;
  QLabel* Lb_Nivel;
  QLineEdit* Ed_Nivel;
  QPushButton* Bt_Prox;
  QPushButton* Bt_Ant;
  QPushButton* Bt_Ok;
  QLabel* Panel1;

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

  QLabel* Lb_nr;
  QLineEdit* Ed_nr;
  QLabel* Lb_K;
  QLineEdit* Ed_K;
  QLabel* Lb_V;
  QLineEdit* Ed_V;
  QLabel* Lb_Pn;
  QLineEdit* Ed_Pn;
  QPushButton* Bt_Ok;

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
