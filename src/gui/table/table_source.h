#pragma once

#include <string>
#include <vector>

#include "table/table.h"

namespace ondrel::gui {

// The program's open data table as the analysis dialogs reach it. The program binds
// it to the table window (TableWindowSource()); the tests give the dialogs a table
// of their own.
class TableSource {
 public:
  virtual ~TableSource() = default;

  virtual bool TableOpen() const = 0;
  // The open table (an empty one when none is open).
  virtual const Table& CurrentTable() const = 0;
  // The file the open table came from, UTF-8 (the report names it).
  virtual std::string FileName() const = 0;
  // What the reader left blank or dropped reading it ("2 valores ausentes ... ficaram
  // em branco"), for the head of the report; empty for a table file.
  virtual std::vector<std::string> ReaderNotes() const { return {}; }
  // The table window's open dialog and load; callers test TableOpen() afterwards.
  virtual void LoadTable() = 0;
  virtual void CloseTable() = 0;
  // While an analysis walks the records the table's grid stays still.
  virtual void DisableControls() = 0;
  virtual void EnableControls() = 0;
  // Shows the table window modally, for the user to edit the table.
  virtual void ShowTableWindow() = 0;
};

// The program's table window as the analyses' table.
TableSource& TableWindowSource();

// The reader's notes of the open table as the head of a report ("Leitura da tabela:
// ..." lines and an empty line), empty when there are none.
std::string ReaderNotesHead(const TableSource& source);

}  // namespace ondrel::gui
