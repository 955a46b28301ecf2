#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "gui/app/application_setup.h"
#include "gui/common/gui_prompter.h"
#include "gui/common/ondrel_application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // As the program's main: the application sets the C library's locale from the
  // environment, so a run under LC_ALL=pt_BR.UTF-8 sees what a Brazilian user sees, and
  // the program's own application class puts its event guard around the tests too.
  // Settings the tests write go to a test folder, never to the user's own.
  QStandardPaths::setTestModeEnabled(true);
  ondrel::gui::OndrelApplication app(argc, argv);
  ondrel::gui::SetUpApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
