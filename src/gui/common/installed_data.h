#pragma once

#include <QString>

namespace ondrel::gui {

// The example tables: share/ondrel/exemplos beside the installed program
// (PREFIX/bin/../share/ondrel), else the source tree's data/exemplos when the
// program runs from its build tree. Empty when neither exists.
QString ExamplesFolder();

}  // namespace ondrel::gui
