#pragma once

#include <string>

#include "table/table.h"

namespace ondrel::gui {

// What the bootstrap window needs of the program's open table. The program passes
// the table window; the window tests pass a table of their own.
class BootstrapTableSource {
 public:
  virtual ~BootstrapTableSource() = default;
  virtual bool TableOpen() const = 0;
  virtual const Table& Table1() const = 0;
  // The file the open dialog last chose (the report names it).
  virtual std::string FileName() const = 0;
  // Lets the user open a table file; TableOpen() tells whether one is open after.
  virtual void LoadTable() = 0;
  virtual void CloseTable() = 0;
  // Shows the table window modally ("&Alterar").
  virtual void ShowTableWindow() = 0;
};

// The table window as the bootstrap window's table.
BootstrapTableSource& TableWindowBootstrapSource();

}  // namespace ondrel::gui
