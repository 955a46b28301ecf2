#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;

namespace ondrel::gui {

class TGraphForm;

// "Deleção de campos": the user picks the column to delete.
class TField_Del : public QDialog {
  Q_OBJECT

 public:
  explicit TField_Del(QWidget* parent = nullptr);

  void PopulateFields(const QStringList& FieldNames);
  // The row selected in LB_Var, or -1.
  int SelectedIndex() const;

  QListWidget* LB_Var;

 private:
  void CancelarClick();
};

// "Nomes": renames columns of the table window's open table.
class TForm_nomes : public QDialog {
  Q_OBJECT

 public:
  explicit TForm_nomes(TGraphForm* owner, QWidget* parent = nullptr);

  void FormActivate();
  void TrocarClick();
  void EfetivarClick();
  void AbandonarClick();

  QListWidget* LB_nomes;
  QLineEdit* Edit_nn;
  QListWidget* ListBox_sel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TGraphForm* owner_;
};

}  // namespace ondrel::gui
