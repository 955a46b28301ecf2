#pragma once

#include <string>

#include "table/table.h"

namespace ondrel::gui {

// The data table an analysis of variance reads, as the analysis dialogs and the
// chain reach it. The program binds it to the table window (TableWindowSource);
// the tests give the dialogs a table of their own.
class AnovaTableSource {
 public:
  virtual ~AnovaTableSource() = default;

  virtual bool TableOpen() const = 0;
  // The open table (an empty one when none is open).
  virtual const Table& Table1() const = 0;
  // The file the open table came from (FCurrentFileName), UTF-8.
  virtual std::string FileName() const = 0;
  // The table window's open dialog and load; callers test TableOpen() afterwards.
  virtual void LoadTable() = 0;
  virtual void CloseTable() = 0;
  // While the analysis walks the records the table's grid stays still.
  virtual void DisableControls() = 0;
  virtual void EnableControls() = 0;
};

// The program's table window as the analysis' table.
AnovaTableSource& TableWindowSource();

}  // namespace ondrel::gui
