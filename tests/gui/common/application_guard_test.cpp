#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/number_format.h"
#include "gui/common/ondrel_application.h"
#include "gui/support/gui_test_support.h"

namespace ondrel {
namespace {

// The GUI tests run on the program's own application class (gui_test_main.cpp).
TEST(ApplicationGuard, TheTestsRunOnTheProgramsApplication) {
  EXPECT_NE(qobject_cast<gui::OndrelApplication*>(QCoreApplication::instance()), nullptr);
}

// A fault inside a handler of a modal dialog: the handler ends with the Portuguese
// message, the dialog's own event loop goes on, and the dialog closes normally
// afterwards (unwinding through Qt used to leave it broken and crash on closing).
TEST(ApplicationGuard, AFaultInAModalDialogsHandlerEndsOnlyThatHandler) {
  test::ScriptedPrompterScope prompts;
  int hookRuns = 0;
  gui::SetFaultHook([&hookRuns] { ++hookRuns; });
  QDialog dialog;
  auto* button = new QPushButton(QStringLiteral("Analisar"), &dialog);
  QObject::connect(button, &QPushButton::clicked, [] {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    throw std::out_of_range("vector::_M_range_check");
  });
  bool afterFault = false;
  // The click runs from a timer event inside the dialog's loop, so the guard is
  // what catches its fault; the next turn of the same loop closes the dialog.
  QTimer::singleShot(0, &dialog, [&] {
    QTimer::singleShot(10, &dialog, [&] {
      afterFault = true;
      dialog.accept();
    });
    button->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_TRUE(afterFault);
  EXPECT_EQ(hookRuns, 1);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ASSERT_EQ(prompts.prompter.Messages().size(), 1u);
  const auto& m = prompts.prompter.Messages().front();
  EXPECT_EQ(m.kind, "error");
  EXPECT_EQ(m.text.rfind("Ocorreu um erro inesperado e a operação foi interrompida.", 0), 0u)
      << m.text;
  EXPECT_NE(m.text.find("O programa continua em funcionamento"), std::string::npos);
  EXPECT_NE(m.text.find("Detalhe técnico: vector::_M_range_check"), std::string::npos);
  gui::SetFaultHook(nullptr);
}

// The application sets the C library's locale from the environment (a comma under
// pt_BR, as ctest runs this too, see CMakeLists.txt); the report's numbers do not
// depend on it.
TEST(ApplicationGuard, ReportNumbersKeepThePointUnderAnyLocale) {
  EXPECT_EQ(FormatFixed(22.5L, 12, 6), "   22.500000");
  EXPECT_EQ(FormatExponent(1234.25L, 12), " 1.234E+0003");
}

TEST(ApplicationGuard, MessagesPerKindOfFault) {
  const std::bad_alloc memory;
  const std::runtime_error plain("falhou");
  const struct {
    const std::exception* fault;
    const char* starts;
    const char* detail;
  } cases[] = {
      {&memory, "Não há memória suficiente para concluir esta operação.", "Detalhe técnico: "},
      {&plain, "Ocorreu um erro inesperado", "Detalhe técnico: falhou"},
      {nullptr, "Ocorreu um erro inesperado", nullptr},
  };
  for (const auto& c : cases) {
    const std::string text = gui::UnexpectedFaultMessage(c.fault);
    EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
    if (c.detail != nullptr) {
      EXPECT_NE(text.find(c.detail), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find("Detalhe"), std::string::npos) << text;
    }
  }
}

// A window whose contents are narrow still shows its whole title and the
// program's name the desktop appends to it.
TEST(ApplicationGuard, WindowsAreWidenedToShowTheirTitle) {
  QDialog d;
  d.setWindowTitle(QStringLiteral("Escolha a variável para fazer análise pelos seus níveis"));
  auto* l = new QVBoxLayout(&d);
  l->addWidget(new QPushButton(QStringLiteral("Finalizar"), &d));
  d.show();
  QFont bold = QGuiApplication::font();
  bold.setBold(true);
  const int text = QFontMetrics(bold).horizontalAdvance(d.windowTitle());
  EXPECT_GE(d.width(), text + 100);
  EXPECT_GE(d.width(), gui::WidthForTitle(d));
  d.hide();
}

}  // namespace
}  // namespace ondrel
