#pragma once

#include <QPointer>

class QWidget;

namespace ondrel::gui {

class TableSource;
class TForm_modelo;
class TForm_Anova1;
class TForm_Opcao;
class TForm_Var_Camp;
class TForm_VarToAnal;
class TForm_Sel_Transf;
class TForm_Op_VA;

// The dialogs of the analysis of variance, created once and reused by every
// analysis of the run. The model dialog holds the analysis' state (its Store);
// the others edit that same state.
class AnovaForms {
 public:
  // With a parent (the main window) the dialogs belong to it; without one they
  // belong to this object.
  explicit AnovaForms(TableSource& table, QWidget* parent = nullptr);
  ~AnovaForms();
  AnovaForms(const AnovaForms&) = delete;
  AnovaForms& operator=(const AnovaForms&) = delete;

  TableSource& Table() const { return table_; }

  QPointer<TForm_Anova1> Form_Anova1;
  QPointer<TForm_Opcao> Form_Opcao;
  QPointer<TForm_Var_Camp> Form_Var_Camp;
  QPointer<TForm_VarToAnal> Form_VarToAnal;
  QPointer<TForm_Sel_Transf> Form_Sel_Transf;
  QPointer<TForm_Op_VA> Form_Op_VA;
  QPointer<TForm_modelo> Form_modelo;

 private:
  TableSource& table_;
  bool owned_;
};

// The program's dialogs: those CreateAnovaForms made (InstallAnovaProcedures makes
// them with the main window as their owner), else a set bound to the table window,
// made on first use.
AnovaForms& AnovaDialogs();
void CreateAnovaForms(TableSource& table, QWidget* parent);

}  // namespace ondrel::gui
