// Every window of the program, shown as the user sees it: its whole title fits the
// title bar and no caption is cut. Run at the default font and again at 150 %
// (QT_SCALE_FACTOR=1.5, see CMakeLists.txt).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <memory>

#include "gui/app/about_dialog.h"
#include "gui/app/main_window.h"
#include "gui/app/procedures.h"
#include "gui/descriptive/histogram_window.h"
#include "gui/support/gui_test_support.h"
#include "gui/table/file_dialogs.h"
#include "gui/table/table_window.h"

namespace ondrel::gui {
namespace {

// The width a title bar needs for the title, " — Ondrel" after it, and room for the
// icon and three buttons: at least 100 pixels besides the text in a bold font.
int NeededForTitle(const QWidget& w) {
  QFont bold = QApplication::font();
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(w.windowTitle() + QStringLiteral(" — Ondrel")) + 100;
}

QString Caption(const QWidget* w) {
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return {};
}

// What is cut in one window: captions narrower than their text needs.
std::vector<std::string> CutCaptions(const QWidget& window) {
  std::vector<std::string> cut;
  for (const QWidget* c : window.findChildren<QWidget*>()) {
    if (!c->isVisible() || c->window() != &window) continue;
    const QString text = Caption(c);
    if (text.isEmpty()) continue;
    int needed = 0;
    if (const auto* l = qobject_cast<const QLabel*>(c)) {
      if (l->wordWrap() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(text) ||
          !l->pixmap().isNull()) {
        continue;
      }
      needed = l->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')));
    } else if (const auto* g = qobject_cast<const QGroupBox*>(c)) {
      needed = g->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 8;
    } else {
      needed = c->minimumSizeHint().width();
      if (needed <= 0) needed = c->sizeHint().width();
    }
    if (c->width() < needed) {
      cut.push_back(window.objectName().toStdString() + "/" + c->objectName().toStdString() +
                    " \"" + text.toStdString() + "\" " + std::to_string(c->width()) + " < " +
                    std::to_string(needed));
    }
  }
  return cut;
}

// No window can be wider than its screen: the offscreen screen is 800 pixels, 533 at
// 150 %, where a long title takes the whole width and the rest depends on the fonts.
int ScreenWidth(const QWidget& w) {
  const QScreen* screen = w.screen();
  return screen != nullptr ? screen->availableGeometry().width() : std::numeric_limits<int>::max();
}

bool IsProgramWindow(const QWidget* w) {
  if (qobject_cast<const QFileDialog*>(w) != nullptr) return false;
  if (qobject_cast<const QMessageBox*>(w) != nullptr) return false;
  return qobject_cast<const QDialog*>(w) != nullptr ||
         qobject_cast<const QMainWindow*>(w) != nullptr;
}

TEST(DialogFit, EveryWindowShowsItsWholeTitleAndCaptions) {
  const QString displayName = QGuiApplication::applicationDisplayName();
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Ondrel"));
  test::ScriptedPrompterScope prompts;
  prompts.prompter.SetDefault("cancel");
  SetFileDialogScript([](const FileDialog&) { return std::optional<FileDialogAnswer>(); });

  auto main = std::make_unique<MainWindow>();
  InstallProcedures(*main);
  // Windows made on demand by the procedures.
  auto* about = new AboutDialog(main.get());
  about->setObjectName(QStringLiteral("AboutBox"));
  new HistogramWindow(HistogramWindow::Kind::Procedure, main.get());
  new HistogramWindow(HistogramWindow::Kind::TypedSample, main.get());
  TableWindow& table = TableWindow::Instance();

  QSet<QWidget*> windows;
  auto collect = [&](QWidget* root) {
    if (IsProgramWindow(root)) windows.insert(root);
    for (QWidget* c : root->findChildren<QWidget*>()) {
      if (c->isWindow() && IsProgramWindow(c)) windows.insert(c);
    }
  };
  collect(main.get());
  collect(&table);
  for (QWidget* top : QApplication::topLevelWidgets()) collect(top);
  ASSERT_GE(windows.size(), 40);

  std::vector<std::string> faults;
  for (QWidget* w : windows) {
    w->show();
    QCoreApplication::processEvents();
    if (!w->isVisible()) continue;  // a window that closed itself on showing
    const std::string name = w->objectName().toStdString();
    if (w->windowTitle().isEmpty() && w != main.get()) {
      faults.push_back(name + ": no title");
    } else if (w->width() < std::min(NeededForTitle(*w), ScreenWidth(*w))) {
      faults.push_back(name + ": title \"" + w->windowTitle().toStdString() + "\" needs " +
                       std::to_string(NeededForTitle(*w)) + ", has " + std::to_string(w->width()));
    }
    for (const std::string& c : CutCaptions(*w)) faults.push_back(c);
    w->hide();
  }
  for (const std::string& f : faults) ADD_FAILURE() << f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults";

  SetFileDialogScript(nullptr);
  main.reset();
  QGuiApplication::setApplicationDisplayName(displayName);
}

}  // namespace
}  // namespace ondrel::gui
