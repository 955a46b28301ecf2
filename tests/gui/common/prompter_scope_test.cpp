/*
 * Checks that a scripted prompter replaces the message boxes just while its scope lives, and how
 * message text is converted for display.
 */
#include <gtest/gtest.h>

#include "gui/common/gui_prompter.h"
#include "gui/support/gui_test_support.h"

namespace ondrel {
namespace {

TEST(GuiPrompter, ScriptedScopeAnswersAndRestores) {
  {
    test::ScriptedPrompterScope scope;
    scope.prompter.Push("no");
    EXPECT_FALSE(gui::CurrentPrompter().YesNo("Apagar?"));
    ASSERT_EQ(scope.prompter.Messages().size(), 1u);
    EXPECT_EQ(scope.prompter.Messages()[0].text, "Apagar?");
  }
  EXPECT_NE(dynamic_cast<gui::MessageBoxPrompter*>(&gui::CurrentPrompter()), nullptr);
}

TEST(GuiPrompter, MessageTextTurnsCarriageReturnsIntoLineBreaks) {
  // Two lone \r give two breaks, but the pair \r\n gives one.
  EXPECT_EQ(gui::MessageText("a\r\rb\r\nc"), QString("a\n\nb\nc"));
}

}  // namespace
}  // namespace ondrel
