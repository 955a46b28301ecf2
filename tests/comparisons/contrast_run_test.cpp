// The contrast procedure on a slot: the dialog loop through the prompter, the
// report block of each contrast, the closing table, and what differs in a split.
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <cstdio>

#include "comparisons/contrast_entries.h"
#include "comparisons/contrast_input.h"
#include "comparisons/contrasts.h"
#include "contrast_slot_support.h"

namespace ondrel::comparisons {
namespace {

namespace bm = boost::math;
using testing::LinesOf;
using testing::SlotFixture;

const std::string kD(80, '-');

// Means 10, 12, 17 at doses 0, 50, 100, four repetitions each, QME = 2 on 10
// degrees of freedom (error SS 20).
SlotFixture Fixture() {
  return SlotFixture({0, 50, 100}, {10, 12, 17}, 4, 10, 2);
}

// A line "label" + a number right-aligned in `width`, the number within tol.
void ExpectField(const std::string& line, const std::string& label, int width, double value,
                 double tol) {
  ASSERT_EQ(line.substr(0, label.size()), label) << line;
  const std::string field = line.substr(label.size());
  EXPECT_EQ(static_cast<int>(field.size()), width) << line;
  EXPECT_NEAR(std::stod(field), value, tol) << line;
}

TEST(ContrastRun, BlockAndTableLaidOutLineByLine) {
  SlotFixture fx = Fixture();
  fx.prompter.PushList({"1", "-1"});
  SlotContext ctx = fx.Context(anova::kContrasts);
  RunContrasts(ctx);
  const auto lines = LinesOf(fx.report.Text());

  // By hand: Ŷ = 10 - 12 = -2, V = 2·2/4 = 1, SE = 1, t = -2, F = 4, Scheffé F = 2.
  const bm::students_t t10(10);
  const bm::fisher_f f1(1, 10), f2(2, 10);
  const double probT = 2 * bm::cdf(bm::complement(t10, 2.0));
  const double probF = bm::cdf(bm::complement(f1, 4.0));
  const double dms = std::sqrt(bm::quantile(f2, 0.95) * 2);
  const double probS = bm::cdf(bm::complement(f2, 2.0));

  const std::vector<std::string> head{
      kD,
      "Contraste para a FV dose",
      kD,
      "Média harmonica do número de repetições (r): 4",
      "Erro padrão de cada média dessa FV:  0,707106781186548",  // √(2/4)
      "Erro usado: erro  GL: 10  QM: 2,000000",
      "CONTRASTE NÚMERO 1",
      kD,
      "",
      kD,
      "O contraste testado está apresentado a seguir:",
      kD,
      "Nível dessa Fonte de Variação    Coeficientes ",  // three pieces: "... " " " "  Coef..."
      kD,
      // Label padded to 30, a blank, the coefficient in 13:4.
      "               0                      1.0000",
      "              50                     -1.0000",
      kD,
      "Obs. Valores dos coeficientes positivos foram divididos por ",
      "     1 e os negativos por 1",
      kD,
  };
  ASSERT_GE(lines.size(), head.size() + 10);
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i;
  std::size_t i = head.size();
  ExpectField(lines[i++], "Estimativa       : ", 19, -2, 1e-8);
  ExpectField(lines[i++], "DMS Scheffé      : ", 19, dms, 2e-4);
  EXPECT_EQ(lines[i++], "NMS:             : 0,05");
  ExpectField(lines[i++], "Variância        : ", 19, 1, 1e-8);
  ExpectField(lines[i++], "Erro padrão      : ", 19, 1, 1e-8);
  ExpectField(lines[i++], "t para H0: Y = 0 : ", 19, -2, 1e-3);
  ExpectField(lines[i++], "Pr>|t|           : ", 19, probT, 1e-3);
  ExpectField(lines[i++], "F para H0: Y = 0 : ", 19, 4, 1e-3);
  ExpectField(lines[i++], "Pr>F             : ", 19, probF, 1e-3);
  ExpectField(lines[i++], "Pr exata Scheffé : ", 19, probS, 1e-3);
  EXPECT_EQ(lines[i++], kD);
  EXPECT_EQ(lines[i++], "");
  EXPECT_EQ(lines[i++], "");
  EXPECT_EQ(lines[i++], "");

  // The table of all contrasts of the source.
  const std::vector<std::string> table{
      "            TABELA DE ANÁLISE DE VARIÂNCIA DOS CONTRASTES",
      "",
      "",
      kD,
      "FV                     GL                 SQ                QM         Fc  Pr>Fc",
      kD,
  };
  for (const auto& expected : table) EXPECT_EQ(lines[i++], expected);
  // "Contraste    " + number in 3 + 8 blanks + "1  " + SS 17:6 + SS 17:6 + F 10:3 + Pr 6:4;
  // SS = F·QME = 8.
  char buf[200];
  std::snprintf(buf, sizeof buf, "Contraste      1        1  %17.6f %17.6f %10.3f %6.4f", 8.0, 8.0,
                4.0, probF);
  EXPECT_EQ(lines[i++], buf);
  EXPECT_EQ(lines[i++], "Erro                   10          20.000000          2.000000 ");
  EXPECT_EQ(lines[i++], kD);
  EXPECT_EQ(i, lines.size());
  EXPECT_TRUE(fx.Warnings().empty());
  // The dialog was asked twice: the contrast, then the end of the list.
  ASSERT_EQ(fx.prompter.Messages().size(), 2u);
  EXPECT_EQ(fx.prompter.Messages()[0].text, "Contrastes |dose\rVariável y");
}

TEST(ContrastRun, RefusedListsAreReportedAndNotCounted) {
  SlotFixture fx = Fixture();
  fx.prompter.PushList({"2", "-1", "-1"});
  fx.prompter.PushList({"1", "1", "-1"});            // sums to 1
  fx.prompter.PushList({"1.0,5", "-1"});             // not a number
  fx.prompter.PushList({"1"});                       // fewer than two
  fx.prompter.PushList({"0", "0", "0"});             // no positive nor negative
  fx.prompter.PushList({"1", "0", "-1", "4", "9"});  // more than the levels: the extras are ignored
  SlotContext ctx = fx.Context(anova::kContrasts);
  RunContrasts(ctx);
  const std::string& r = fx.report.Text();
  EXPECT_NE(r.find("CONTRASTE NÚMERO 1\r\n"), std::string::npos);
  EXPECT_NE(r.find("CONTRASTE NÚMERO 2\r\n"), std::string::npos);
  EXPECT_EQ(r.find("CONTRASTE NÚMERO 3"), std::string::npos);
  // The second contrast lists three levels only.
  EXPECT_NE(r.find("             100                     -1.0000\r\n" + kD), std::string::npos);
  // Positive ones divided by 2, negative ones by 2 in the first.
  EXPECT_NE(r.find("     2 e os negativos por 2\r\n"), std::string::npos);
  EXPECT_NE(r.find("Contraste      1        1  "), std::string::npos);
  EXPECT_NE(r.find("Contraste      2        1  "), std::string::npos);
  EXPECT_EQ(fx.Warnings(),
            (std::vector<std::string>{"Esse não é um contraste, pois não soma zero!",
                                      "Erros foram encontrados!", "Erro no coeficiente 1",
                                      "Erros foram encontrados!", "Erros foram encontrados!",
                                      kContrastSignsMessage, "Erros foram encontrados!"}));
}

TEST(ContrastRun, NoContrastWritesNothing) {
  SlotFixture fx = Fixture();
  SlotContext ctx = fx.Context(anova::kContrasts);
  RunContrasts(ctx);
  EXPECT_TRUE(fx.report.Text().empty());
  // Only refused lists: still nothing, not even the table.
  SlotFixture fy = Fixture();
  fy.prompter.PushList({"1", "1"});
  SlotContext cty = fy.Context(anova::kContrasts);
  RunContrasts(cty);
  EXPECT_TRUE(fy.report.Text().empty());
}

TEST(ContrastRun, InsideASplitTheLabelsDiffer) {
  SlotFixture fx = Fixture();
  fx.prompter.PushList({"1", "-1"});
  SlotContext ctx = fx.Context(anova::kContrasts, 0.05L, true, 3);
  RunContrasts(ctx);
  const std::string& r = fx.report.Text();
  EXPECT_NE(r.find("\r\nNMS Scheffé      : 0,05\r\n"), std::string::npos);
  EXPECT_EQ(r.find("NMS:   "), std::string::npos);
  // The dialog's third label names the combination.
  EXPECT_EQ(fx.prompter.Messages()[0].text, "Contrastes |dose\rcodificação 3");
}

// A prompter that shows "the dialog": answers from a queue of whole dialog
// results, as the GUI's contrast dialog returns them.
class DialogPrompter : public ScriptedPrompter, public ContrastInput {
 public:
  std::vector<ContrastAnswer> answers;
  std::vector<ContrastRequest> requests;
  ContrastAnswer AskContrast(const ContrastRequest& request) override {
    requests.push_back(request);
    if (answers.empty()) return {{}, true};
    ContrastAnswer a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
};

TEST(ContrastRun, FinishWithAListAcceptsItAndEnds) {
  SlotFixture fx = Fixture();
  DialogPrompter dialog;
  dialog.answers = {{{"1", "-1"}, false}, {{"1", "0", "-1"}, true}, {{"0", "1", "-1"}, false}};
  SlotContext ctx = fx.Context(anova::kContrasts, 0.05L, false, 0, &dialog);
  RunContrasts(ctx);
  const std::string& r = fx.report.Text();
  EXPECT_NE(r.find("CONTRASTE NÚMERO 2"), std::string::npos);
  EXPECT_EQ(r.find("CONTRASTE NÚMERO 3"), std::string::npos);
  ASSERT_EQ(dialog.requests.size(), 2u);  // the third answer was never asked for
  EXPECT_EQ(dialog.requests[0].sourceName, "dose");
  EXPECT_EQ(dialog.requests[0].thirdLabel, "Variável y");
  EXPECT_EQ(dialog.requests[0].levelLabels,
            (std::vector<std::string>{"               0", "              50", "             100"}));
  EXPECT_EQ(dialog.requests[1].attempt, 1);
}

TEST(ContrastRun, FinishWithAnInvalidListWarnsAndKeepsEarlierContrasts) {
  SlotFixture fx = Fixture();
  DialogPrompter dialog;
  dialog.answers = {{{"1", "-1"}, false}, {{"1", "1"}, true}};
  SlotContext ctx = fx.Context(anova::kContrasts, 0.05L, false, 0, &dialog);
  RunContrasts(ctx);
  EXPECT_NE(fx.report.Text().find("Contraste      1 "), std::string::npos);
  EXPECT_EQ(fx.report.Text().find("CONTRASTE NÚMERO 2"), std::string::npos);
  ASSERT_EQ(dialog.Messages().size(), 2u);
  EXPECT_EQ(dialog.Messages()[0].text, "Esse não é um contraste, pois não soma zero!");
  EXPECT_EQ(dialog.Messages()[1].text,
            "Aviso: ERROS foram encontrados!\rNada foi feito para esse contraste!");
}

TEST(ContrastRun, ContrastsGivenAheadReplayForEveryRun) {
  const std::vector<std::vector<std::string>> lists{{"1", "-1"}, {"1", "1", "-2"}};
  for (int run = 0; run < 2; ++run) {  // a second response or combination: same answers
    EXPECT_EQ(GivenContrast(lists, 0).entries, (std::vector<std::string>{"1", "-1"}));
    EXPECT_FALSE(GivenContrast(lists, 0).finish);
    EXPECT_EQ(GivenContrast(lists, 1).entries, (std::vector<std::string>{"1", "1", "-2"}));
    const ContrastAnswer end = GivenContrast(lists, 2);
    EXPECT_TRUE(end.finish);
    EXPECT_TRUE(end.entries.empty());
  }
}

}  // namespace
}  // namespace ondrel::comparisons
