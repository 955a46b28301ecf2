// The field book's layout: heads, one ruled line per plot, repeated heads.
#include <gtest/gtest.h>

#include <sstream>

#include "core/scripted_prompter.h"
#include "designs/block_plan.h"
#include "designs/design_test_support.h"
#include "designs/field_book.h"
#include "designs/lattice_plan.h"

namespace ondrel::designs {
namespace {

// Compares the field book's text line by line with pages written out by hand. Lines cuts the text
// at CR LF and drops the terminators, and the tests then look at fixed line indexes or, through
// HeadLines, at where the column heads fall. Plans are built in standard order or drawn, and some
// columns are then overwritten or shortened, so the expected rows don't depend on a random draw.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    // EXPECT_NE only records the failure, so the loop has to be left here: npos + 2 wraps round to
    // 1 and the scan would start over without end.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

const std::string kRule(80, '-');

TEST(FieldBook, BlockPlanLayout) {
  DesignPlan p =
      StandardBlockPlan(test::BlockRequest(BlockLayout::Blocks, 1, {{"DOSE", 2}}, {}, 1));
  // One-digit and two-digit plot numbers show that the column is right-aligned.
  p.columns[0] = {9, 10};
  p.seed = 4711;
  const auto lines = Lines(FieldBook(p, "/dados/plano.fdt"));
  // Hand-written from the layout: widths 7 and 5, each value followed by a blank,
  // floor((63 - 5) / 7) = 8 response cells.
  const std::vector<std::string> expected = {
      "",
      "",
      "",
      "Arquivo: /dados/plano.fdt",
      "Semente do sorteio: 4711",
      "",
      "",
      "",
      "Plantio em __/__/____  Colheita em __/__/____",
      "",
      "",
      "",
      "Codificação usada para os fatores da parcela ou da subparcela será:",
      "DOSE: 1",
      "",
      "",
      "",
      "             Fatores                  Variáveis",
      "Parcela Bloco     1   1      2      3      4      5      6      7      8   ",
      kRule,
      "      9     1     1 |      |      |      |      |      |      |      |      |",
      kRule,
      "     10     1     2 |      |      |      |      |      |      |      |      |",
      kRule,
  };
  EXPECT_EQ(lines, expected);
}

TEST(FieldBook, ResponseCellsShrinkWithTheFactors) {
  std::vector<FactorSpec> seven;
  for (char c = 'A'; c <= 'G'; ++c) seven.push_back({std::string(1, c), 2});
  DesignPlan p = StandardBlockPlan(test::BlockRequest(BlockLayout::Completely, 1, seven));
  const auto lines = Lines(FieldBook(p, "x"));
  // floor((63 - 35) / 7) = 4 cells.
  EXPECT_EQ(lines[24],
            "Parcela  Rep.     1     2     3     4     5     6     7   1      2      3      4   ");
  EXPECT_EQ(
      lines[26],
      "      1     1     1     1     1     1     1     1     1 |      |      |      |      |");
}

// Line numbers of the head lines ("Parcela ...") of a field book.
std::vector<std::size_t> HeadLines(const std::vector<std::string>& lines) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // rfind with position 0 can only match at the start, so this is a prefix test.
    if (lines[i].rfind("Parcela ", 0) == 0) at.push_back(i);
  }
  return at;
}

TEST(FieldBook, HeadsRepeatAfterRecord15AndEvery30UnlessLast) {
  // Heads repeat after records 15, 45 and 75, but only if another record follows: 45 records still
  // have 2 heads, 46 have 3 and 76 have 4.
  for (const auto& [records, heads] :
       std::vector<std::pair<int, std::size_t>>{{15, 1}, {16, 2}, {45, 2}, {46, 3}, {76, 4}}) {
    DesignPlan p = StandardBlockPlan(test::BlockRequest(BlockLayout::Blocks, records, {{"A", 2}}));
    // The plan has two records per block, so it starts with twice the records wanted. Cutting the
    // columns allows odd counts such as 15.
    for (auto& c : p.columns) c.resize(static_cast<std::size_t>(records));
    const auto lines = Lines(FieldBook(p, "x"));
    const auto at = HeadLines(lines);
    EXPECT_EQ(at.size(), heads) << records;
    if (at.size() > 1) {
      // Record 15's line and rule, two empty lines, the title, the heads.
      EXPECT_EQ(lines[at[1] - 3], "");
      EXPECT_EQ(lines[at[1] - 2], "");
      EXPECT_EQ(lines[at[1] - 1], "             Fatores                  Variáveis");
      EXPECT_EQ(lines[at[1] - 5].substr(0, 7), "     15");
      EXPECT_EQ(lines[at[1] + 2].substr(0, 7), "     16");
    }
  }
}

TEST(FieldBook, LatticeLayout) {
  ScriptedPrompter prompter;
  DesignPlan p = DrawLatticePlan(LatticeRequest{1, 2, 2, 1}, 99, prompter);
  // Replaces the drawn treatments, so the rows below are known whatever the seed gives.
  p.columns[3] = {3, 1, 4, 2};
  const auto lines = Lines(FieldBook(p, "l.fdt"));
  // 15 lines up to the rule under the heads, then a line and a rule for each of the 4 records: 15
  // + 8 = 23.
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[3], "Arquivo: l.fdt");
  EXPECT_EQ(lines[4], "Semente do sorteio: 99");
  EXPECT_EQ(lines[8], "Plantio (implementação) em __/__/____  Colheita (resultados) em __/__/____");
  EXPECT_EQ(lines[12], "                                      Variáveis");
  EXPECT_EQ(lines[13],
            "Parcela Repetição Blocos Tratamento    1      2      3      4      5      6   ");
  EXPECT_EQ(lines[14], kRule);
  // Widths 7, 9, 6 and 10, each followed by a blank.
  EXPECT_EQ(lines[15],
            "      1         1      1          3 |      |      |      |      |      |      |");
  // Record 4 stands at 15 + 2 x 3 = 21.
  EXPECT_EQ(lines[21],
            "      4         1      2          2 |      |      |      |      |      |      |");
}

}  // namespace
}  // namespace ondrel::designs
