#include "gui/common/ondrel_application.h"

#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "gui/common/gui_prompter.h"

namespace ondrel::gui {
namespace {

std::function<void()>& FaultHook() {
  static std::function<void()> hook;
  return hook;
}

// A fault inside the fault's own message box must not start a second box.
bool g_reporting = false;

// Room the title bar takes besides the text: the icon and the minimise, maximise
// and close buttons of the usual desktop themes, with their padding.
constexpr int kTitleBarChrome = 150;

bool FitsTitleToWidth(QWidget* w) {
  if (w == nullptr || !w->isWindow()) return false;
  if (qobject_cast<QDialog*>(w) == nullptr && qobject_cast<QMainWindow*>(w) == nullptr) {
    return false;
  }
  return !(w->windowFlags() & Qt::FramelessWindowHint) && !w->windowTitle().isEmpty();
}

// A window larger than the screen (a big default size at 150 % scaling) hides its
// status line and buttons off the screen: it is brought within the screen.
void FitToScreen(QWidget* w) {
  const QScreen* screen = w->screen();
  if (screen == nullptr || w->isMaximized() || w->isFullScreen()) return;
  const QRect avail = screen->availableGeometry();
  const int width = std::max(std::min(w->width(), avail.width()), w->minimumWidth());
  // Room is left for the title bar the window manager adds above.
  const int height = std::max(std::min(w->height(), avail.height() - 40), w->minimumHeight());
  if (width != w->width() || height != w->height()) w->resize(width, height);
}

void WidenForTitle(QWidget* w) {
  int wanted = WidthForTitle(*w);
  if (const QScreen* screen = w->screen()) {
    wanted = std::min(wanted, screen->availableGeometry().width());
  }
  if (w->maximumWidth() < wanted) {
    // A window of fixed size keeps its height and is widened to the title; one
    // fixed narrower by hand chose its width.
    QLayout* l = w->layout();
    if (l == nullptr || l->sizeConstraint() != QLayout::SetFixedSize) return;
    l->setSizeConstraint(QLayout::SetMinimumSize);
    const int height =
        l->hasHeightForWidth() ? l->totalHeightForWidth(wanted) : l->totalSizeHint().height();
    w->setFixedSize(wanted, std::max(height, w->minimumHeight()));
    return;
  }
  if (w->minimumWidth() < wanted) w->setMinimumWidth(wanted);
  if (w->width() < wanted) w->resize(wanted, w->height());
}

}  // namespace

std::string UnexpectedFaultMessage(const std::exception* fault) {
  std::string text;
  if (dynamic_cast<const std::bad_alloc*>(fault) != nullptr) {
    text = "Não há memória suficiente para concluir esta operação.";
  } else {
    text = "Ocorreu um erro inesperado e a operação foi interrompida.";
  }
  text += "\rO programa continua em funcionamento e os relatórios abertos foram preservados.";
  if (fault != nullptr && fault->what() != nullptr && *fault->what() != '\0') {
    text += std::string("\r\rDetalhe técnico: ") + fault->what();
  }
  return text;
}

void SetFaultHook(std::function<void()> hook) {
  FaultHook() = std::move(hook);
}

void ReportUnexpectedFault(const std::exception* fault) {
  // The handler ends here; a busy cursor it set must not outlive it.
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  if (g_reporting) return;
  g_reporting = true;
  try {
    if (FaultHook()) FaultHook()();
  } catch (...) {
    // Saving the recovery copies failed too; the message still goes out.
  }
  try {
    CurrentPrompter().Error(UnexpectedFaultMessage(fault));
  } catch (...) {
  }
  g_reporting = false;
}

int WidthForTitle(const QWidget& window) {
  QFont font = QApplication::font();
  font.setBold(true);
  QString title = window.windowTitle();
  title.remove(QStringLiteral("[*]"));
  const QString app = QGuiApplication::applicationDisplayName();
  // X11 and Wayland desktops show "Title — Program".
  if (!app.isEmpty() && title != app) title += QStringLiteral(" — ") + app;
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarChrome;
}

// The C library's locale stays as QCoreApplication set it from the environment: no
// engine reads it (numbers are read and written by core/number_text), and the GUI
// tests, run under pt_BR.UTF-8, would no longer see a fault that crept back.
OndrelApplication::OndrelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool OndrelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    if (event->type() == QEvent::Show && receiver->isWidgetType()) {
      auto* w = static_cast<QWidget*>(receiver);
      if (FitsTitleToWidth(w)) {
        WidenForTitle(w);
        FitToScreen(w);
      }
    }
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportUnexpectedFault(&e);
  } catch (...) {
    ReportUnexpectedFault(nullptr);
  }
  return false;
}

}  // namespace ondrel::gui
