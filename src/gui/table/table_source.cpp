/*
 * Lets the analysis dialogs work on the table window's table through the TableSource interface.
 * Each call is forwarded to TableWindow::Instance() when it is made, so the adapter holds no state
 * and one static object serves all callers.
 */
#include "gui/table/table_source.h"

#include "gui/common/gui_prompter.h"
#include "gui/table/table_window.h"
#include "table/table_io.h"

namespace ondrel::gui {
namespace {

class TableWindowTable : public TableSource {
 public:
  bool TableOpen() const override { return TableWindow::Instance().TableOpen(); }
  const Table& CurrentTable() const override { return TableWindow::Instance().CurrentTable(); }
  std::string FileName() const override {
    // A table read from a text or spreadsheet has no current file name; openedFrom then names its
    // source.
    const TableWindow& w = TableWindow::Instance();
    return S(w.currentFileName.isEmpty() ? w.openedFrom : w.currentFileName);
  }
  std::vector<std::string> ReaderNotes() const override {
    return TableWindow::Instance().readerNotes;
  }
  void LoadTable() override { TableWindow::Instance().LoadTable(); }
  void CloseTable() override { TableWindow::Instance().CloseTable(); }
  void DisableControls() override { TableWindow::Instance().DisableControls(); }
  void EnableControls() override { TableWindow::Instance().EnableControls(); }
  void ShowTableWindow() override { TableWindow::Instance().exec(); }
};

}  // namespace

std::string ReaderNotesHead(const TableSource& source) {
  return ReaderNotesReportText(source.ReaderNotes());
}

TableSource& TableWindowSource() {
  static TableWindowTable source;
  return source;
}

}  // namespace ondrel::gui
