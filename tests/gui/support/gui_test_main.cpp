#include <gtest/gtest.h>

#include <QApplication>

#include "gui/common/gui_prompter.h"
#include "gui/common/ondrel_application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The program's own application class: the tests see its event guard too.
  ondrel::gui::OndrelApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
