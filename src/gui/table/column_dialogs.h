#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;

namespace ondrel::gui {

class TableWindow;

// "Deleção de campos": the user picks the column to delete.
class ColumnDeletionDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ColumnDeletionDialog(QWidget* parent = nullptr);

  void PopulateFields(const QStringList& FieldNames);
  // The row selected in columnList, or -1.
  int SelectedIndex() const;

  QListWidget* columnList;

 private:
  void Cancel();
};

// "Nomes": renames columns of the table window's open table.
class ColumnRenamingDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ColumnRenamingDialog(TableWindow* owner, QWidget* parent = nullptr);

  void ListColumns();
  void ChangeName();
  void ApplyNames();
  void Abandon();

  QListWidget* columnList;
  QLineEdit* newNameEdit;
  QListWidget* selectionList;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TableWindow* owner_;
};

}  // namespace ondrel::gui
