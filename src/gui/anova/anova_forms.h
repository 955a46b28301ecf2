#pragma once

#include <QPointer>

class QWidget;

namespace ondrel::gui {

class TableSource;
class ModelDialog;
class SourceListDialog;
class SourceOptionDialog;
class ComplexVarianceDialog;
class ResponseDialog;
class TransformationListDialog;
class TransformationDialog;

// The dialogs of the analysis of variance, created once and reused by every
// analysis of the run. The model dialog holds the analysis' state (its State);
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

  QPointer<SourceListDialog> sourceList;
  QPointer<SourceOptionDialog> sourceOption;
  QPointer<ComplexVarianceDialog> complexVariance;
  QPointer<ResponseDialog> responses;
  QPointer<TransformationListDialog> transformationList;
  QPointer<TransformationDialog> transformation;
  QPointer<ModelDialog> modelDialog;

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
