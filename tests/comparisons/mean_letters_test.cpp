// The letters of a publication: which letter each group gets, the letters of each
// mean, the footnote, and a table of 200 treatments whose labels stay short.
#include "comparisons/mean_letters.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "comparisons/means_report.h"
#include "comparisons_test_support.h"

namespace ondrel::comparisons {
namespace {

using anova::LetterStyle;
using namespace testing;

TEST(MeanLetters, LetterNames) {
  const std::pair<std::size_t, const char*> cases[] = {
      {0, "a"},   {25, "z"},  {26, "A"},        {51, "Z"},
      {52, "aa"}, {53, "ab"}, {52 + 675, "zz"}, {52 + 676, "aaa"}};
  for (const auto& [n, name] : cases) EXPECT_EQ(LetterName(n), name) << n;
}

TEST(MeanLetters, HighestOrLowestFirstOverOverlappingGroups) {
  // Five means ascending; the groups {0,1}, {1,2,3} and {3,4}.
  const std::vector<MeanGroup> groups = {{0, 1}, {1, 3}, {3, 4}};
  EXPECT_EQ(LettersOfPositions(groups, 5, LetterStyle::kHighestFirst),
            (std::vector<std::string>{"c", "bc", "b", "ab", "a"}));
  EXPECT_EQ(LettersOfPositions(groups, 5, LetterStyle::kLowestFirst),
            (std::vector<std::string>{"a", "ab", "b", "bc", "c"}));
  // Scott-Knott's partition: one letter per mean.
  EXPECT_EQ(LettersOfPositions({{0, 0}, {1, 2}}, 3, LetterStyle::kHighestFirst),
            (std::vector<std::string>{"b", "a", "a"}));
  // A mean in more than four consecutive groups shows the run by its ends.
  std::vector<MeanGroup> wide;
  for (std::size_t g = 0; g < 6; ++g) wide.push_back({g, g + 6});
  const auto letters = LettersOfPositions(wide, 12, LetterStyle::kHighestFirst);
  EXPECT_EQ(letters[6], "a–f");
  EXPECT_EQ(letters[3], "cdef");
  EXPECT_EQ(letters[11], "a");
  // Past the 52 single letters the names are set apart.
  std::vector<MeanGroup> many;
  for (std::size_t g = 0; g < 54; ++g) many.push_back({g, g + 1});
  const auto far = LettersOfPositions(many, 55, LetterStyle::kLowestFirst);
  EXPECT_EQ(far[52], "Z aa");
  EXPECT_EQ(far[53], "aa ab");
  EXPECT_EQ(far[51], "YZ");
}

TEST(MeanLetters, Footnote) {
  EXPECT_EQ(LettersFootnote(anova::kTukey, 0.05L, ','),
            "Médias seguidas pela mesma letra não diferem entre si pelo teste de Tukey a 5%.");
  EXPECT_EQ(LettersFootnote(anova::kScottKnott, 0.025L, ','),
            "Médias seguidas pela mesma letra não diferem entre si pelo teste de Scott-Knott a "
            "2,5%.");
  EXPECT_EQ(LettersFootnote(anova::kSnk, 0.01L, '.'),
            "Médias seguidas pela mesma letra não diferem entre si pelo teste SNK a 1%.");
}

// 200 treatments 0.1 apart, three plots each, with an error that makes Tukey's
// minimum difference about 2: every mean lies in some twenty groups. Numbered, the
// row runs to hundreds of characters; with letters it stays within a line.
TEST(MeanLetters, TwoHundredTreatmentsKeepShortLabels) {
  std::vector<std::string> treatment;
  std::vector<double> y;
  for (int i = 0; i < 200; ++i) {
    for (const double e : {-0.3, 0.0, 0.3}) {
      treatment.push_back("T" + std::to_string(i + 1));
      y.push_back(0.1 * i + e);
    }
  }
  const Table t = MakeTable({{"trat", true, treatment}, {"y", false, Nums(y)}});
  for (const LetterStyle style : {LetterStyle::kNumbered, LetterStyle::kHighestFirst}) {
    anova::AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {}}});
    AddSlot(request, 1, anova::kTukey, 0.05L);
    request.letters = style;
    const AnalysisRun run = Analyse(request, t);
    ASSERT_TRUE(run.messages.empty()) << run.messages[0];
    std::size_t longest = 0;
    std::size_t rows = 0;
    for (std::size_t p = run.report.find("\r\nT"); p != std::string::npos;
         p = run.report.find("\r\nT", p + 2)) {
      if (!std::isdigit(static_cast<unsigned char>(run.report[p + 3]))) continue;  // "Tratamentos"
      longest = std::max(longest, run.report.find("\r\n", p + 2) - p - 2);
      ++rows;
    }
    ASSERT_EQ(rows, 200u);
    if (style == LetterStyle::kNumbered) {
      EXPECT_GT(longest, 200u);
    } else {
      // 30 + 1 + 16 + 1 characters, then at most four names of two letters apart.
      EXPECT_LE(longest, 48u + 11u);
      EXPECT_NE(run.report.find("Médias seguidas pela mesma letra não diferem entre si pelo "
                                "teste de Tukey a 5%.\r\n"),
                std::string::npos);
      EXPECT_EQ(run.report.find(" a1 "), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace ondrel::comparisons
