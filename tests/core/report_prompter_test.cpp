/*
 * Checks the text report, the prompter that answers from a script and the seeded random source,
 * each on its own.
 */
#include <gtest/gtest.h>

#include "core/random_source.h"
#include "core/report.h"
#include "core/scripted_prompter.h"

namespace ondrel {
namespace {

TEST(Report, AppendsPiecesWithTheirOwnLineEndsAndTellsTheListener) {
  Report r;
  std::string seen;
  r.SetListener([&](std::string_view p) { seen.append(p); });
  r.Append("a\r\n");
  r.AppendLine("b");
  r.Append("\r\n\r\n");
  EXPECT_EQ(r.Text(), "a\r\nb\r\n\r\n\r\n");
  EXPECT_EQ(seen, r.Text());
  r.Clear();
  EXPECT_TRUE(r.Empty());
}

TEST(ScriptedPrompter, AnswersInOrderThenByDefault) {
  ScriptedPrompter p;
  p.Push("no");
  p.Push("cancel");
  p.Push("3,5");
  EXPECT_FALSE(p.YesNo("q1"));
  EXPECT_EQ(p.YesNoCancel("q2"), Prompter::Answer::Cancel);
  EXPECT_EQ(p.InputText("K", "valor", "100").value(), "3,5");
  // The three pushed answers are used up, so this fourth question gets the default, which counts
  // as OK.
  EXPECT_TRUE(p.OkCancel("q3"));
  p.Warning("w");
  // Four questions and one warning make five messages; the ASSERT ends the test before index 4 is
  // read from a shorter list.
  ASSERT_EQ(p.Messages().size(), 5u);
  EXPECT_EQ(p.Messages()[4].kind, "warning");
  EXPECT_EQ(p.Messages()[4].text, "w");
}

TEST(RandomSource, FixedSeedRepeatsAndStaysInRange) {
  RandomSource a;
  RandomSource b;
  a.Seed(42);
  b.Seed(42);
  for (int i = 0; i < 1000; ++i) {
    const double u = a.Uniform();
    // Both sources must make the same draws in the same order, or they fall out of step.
    EXPECT_EQ(u, b.Uniform());
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
    const auto k = a.Below(7);
    EXPECT_EQ(k, b.Below(7));
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 7);
  }
  EXPECT_EQ(a.Below(0), 0);
}

}  // namespace
}  // namespace ondrel
