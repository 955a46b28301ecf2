/*
 * Shows a short list of first steps with three buttons, and finds the folders and pages they open.
 * The table button goes straight to the main window, while the other two hand a local path to the
 * desktop. Paths are worked out at the click, not when the panel is built.
 */
#include "gui/app/start_panel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/app/desktop_open.h"
#include "gui/app/main_window.h"

namespace ondrel::gui {
namespace {

QPushButton* StartButton(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(hint);
  b->setMinimumHeight(b->sizeHint().height() + 8);
  return b;
}

}  // namespace

// Returns the first candidate that is an existing directory, so the order of the list is the order
// of preference. When none exists it still returns the first candidate, so callers get a usable
// path text but not a guarantee that the folder is there.
QString ExamplesFolderPath() {
  const QString dir = QCoreApplication::applicationDirPath();
  const QStringList candidates = {
      dir + QStringLiteral("/exemplos"),
      dir + QStringLiteral("/../share/ondrel/exemplos"),
#ifdef ONDREL_EXAMPLES_DIR
      QStringLiteral(ONDREL_EXAMPLES_DIR),
#endif
  };
  for (const QString& c : candidates) {
    if (QFileInfo(c).isDir()) return QDir::cleanPath(c);
  }
  return QDir::cleanPath(candidates.front());
}

StartPanel::StartPanel(MainWindow& main, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("StartPanel"));
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);

  auto* title = new QLabel(QStringLiteral("<b>Para começar</b>"), this);
  title->setObjectName(QStringLiteral("StartTitle"));
  auto* steps = new QLabel(
      QStringLiteral("1. Abra uma tabela de dados (.fdt) ou importe uma planilha (CSV, ODS, "
                     "XLSX).<br>2. Escolha a análise no menu <i>Análise</i>.<br>3. O resultado "
                     "aparece num relatório, que pode ser editado, salvo e impresso."),
      this);
  steps->setObjectName(QStringLiteral("StartSteps"));
  steps->setWordWrap(true);

  QPushButton* table =
      StartButton(this, "StartTable", QStringLiteral("Abrir ou importar uma tabela"),
                  QStringLiteral("Arquivo > Manipular: abrir, criar ou importar"));
  QPushButton* examples =
      StartButton(this, "StartExamples", QStringLiteral("Ver as tabelas de exemplo"),
                  QStringLiteral("A pasta com as tabelas usadas no manual"));
  QPushButton* manual =
      StartButton(this, "StartManual", QStringLiteral("Primeiros passos (manual)"),
                  QStringLiteral("O manual, a partir do primeiro exemplo"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(title);
  layout->addWidget(steps);
  layout->addSpacing(8);
  layout->addWidget(table);
  layout->addWidget(examples);
  layout->addWidget(manual);
  layout->addStretch(1);
  // Measured once the widgets are in the layout, because the hint depends on them. A hint of 300
  // gives a minimum of 300, and a hint of 200 is raised to 260.
  setMinimumWidth(std::max(260, layout->sizeHint().width()));
  setMaximumWidth(340);

  connect(table, &QPushButton::clicked, &main, &MainWindow::ShowTableWindow);
  connect(examples, &QPushButton::clicked, this,
          [] { OpenWithDesktop(QUrl::fromLocalFile(ExamplesFolderPath())); });
  connect(manual, &QPushButton::clicked, this, [] {
    const QString index = ManualIndexPath();
    // The first-steps page is looked for in the same folder as the manual's index. If it is
    // absent, the index itself is opened.
    const QString first =
        QFileInfo(index).absolutePath() + QStringLiteral("/primeiros_passos.html");
    OpenWithDesktop(QUrl::fromLocalFile(QFileInfo::exists(first) ? first : index));
  });
}

}  // namespace ondrel::gui
