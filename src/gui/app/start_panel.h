#pragma once

#include <QFrame>

namespace ondrel::gui {

class MainWindow;

// The start window's "where to begin": open or import a table, the example tables,
// the manual's first steps. Each button runs what its menu entry runs.
//
// Buttons: StartTable ("Abrir ou importar uma tabela"), StartExamples ("Abrir uma
// tabela de exemplo"), StartManual ("Primeiros passos (manual)").
class StartPanel : public QFrame {
  Q_OBJECT

 public:
  StartPanel(MainWindow& main, QWidget* parent = nullptr);
};

// The folder of the example tables: beside the program, in the installed share
// folder, or the source tree's data/exemplos.
QString ExamplesFolderPath();

}  // namespace ondrel::gui
