/*
 * Checks how typed text becomes a number: significance levels under four policies, then whole
 * numbers that must fit an int. The levels run through one table of cases, where each row names
 * the policy object to apply, and the integers are tested at both limits.
 */
#include "core/typed_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ondrel {
namespace {

// One row per policy and text: the level each analysis takes from what the user typed
// (the dialogs' documented behaviour: a fallback of 0.05, the bootstrap's clamp to
// [0.0001, 0.9999], the closed and open ends of the ranges).
TEST(SignificanceLevel, EachPolicyMendsTheTypedLevel) {
  struct Case {
    const char* policy;
    const AlphaPolicy* rule;
    std::string text;
    Extended value;
    bool corrected;
  };
  // Only the source option sets the corrected flag, and only for text it can't read: 2 and -3 pass
  // unchanged. The other policies replace a level silently, so 0 becomes 0.0001 for the bootstrap
  // and 0.05 for table estimation.
  const std::vector<Case> cases = {
      {"source option", &kSourceOptionAlpha, "0,01", 0.01L, false},
      {"source option", &kSourceOptionAlpha, " 0.1 ", 0.1L, false},
      {"source option", &kSourceOptionAlpha, "2", 2.0L, false},
      {"source option", &kSourceOptionAlpha, "-3", -3.0L, false},
      {"source option", &kSourceOptionAlpha, "abc", 0.05L, true},
      {"source option", &kSourceOptionAlpha, "", 0.05L, true},
      {"bootstrap", &kBootstrapAlpha, "0.01", 0.01L, false},
      {"bootstrap", &kBootstrapAlpha, "0", 1e-4L, false},
      {"bootstrap", &kBootstrapAlpha, "1", 0.9999L, false},
      {"bootstrap", &kBootstrapAlpha, "0.0001", 1e-4L, false},
      {"bootstrap", &kBootstrapAlpha, "x", 0.05L, false},
      {"descriptive", &kDescriptiveAlpha, "0", 0.0L, false},
      {"descriptive", &kDescriptiveAlpha, "0,5", 0.5L, false},
      {"descriptive", &kDescriptiveAlpha, "0.6", 0.05L, false},
      {"descriptive", &kDescriptiveAlpha, "-0.1", 0.05L, false},
      {"table estimation", &kTableEstimationAlpha, "0.1", 0.1L, false},
      {"table estimation", &kTableEstimationAlpha, "0", 0.05L, false},
      {"table estimation", &kTableEstimationAlpha, "1", 0.05L, false},
      {"table estimation", &kTableEstimationAlpha, "0.999", 0.999L, false},
      {"table estimation", &kTableEstimationAlpha, "1,5,", 0.05L, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.policy) + " '" + c.text + "'");
    const SignificanceLevel level = ReadSignificanceLevel(c.text, *c.rule);
    // The match is exact, so the text has to be read at the full precision of the L literals.
    EXPECT_EQ(level.value, c.value);
    EXPECT_EQ(level.corrected, c.corrected);
  }
}

TEST(TypedInput, CountsStayWithinInt) {
  EXPECT_EQ(ParseTypedInteger(" 2147483647 "), 2147483647);
  // Written as a subtraction because 2147483648 alone doesn't fit an int.
  EXPECT_EQ(ParseTypedInteger("-2147483648"), -2147483647 - 1);
  // One past the limit gives no value instead of wrapping round.
  EXPECT_FALSE(ParseTypedInteger("2147483648"));
  EXPECT_FALSE(ParseTypedInteger("1.0"));
}

}  // namespace
}  // namespace ondrel
