// Model selection edge cases: what is reported when nothing moves, ties, and models
// that empty. (The steps themselves are checked against R in reference_fit_test.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regression/regression_run.h"

namespace ondrel::regression {
namespace {

// x = 1..12; y nearly linear in x; w and v hold fixed values unrelated to y; xc is a
// copy of x.
Table SelectionTable() {
  const double w[] = {0.3, -1.2, 0.8, 0.1, -0.5, 1.9, -0.7, 0.4, -1.6, 1.1, 0.0, -0.2};
  const double v[] = {2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5};
  const double e[] = {0.1, -0.2, 0.15, 0.0, -0.1, 0.2, -0.05, 0.1, -0.15, 0.05, 0.0, -0.1};
  Table t;
  const auto cx = t.AddNumericColumn("x");
  const auto cxc = t.AddNumericColumn("xc");
  const auto cw = t.AddNumericColumn("w");
  const auto cv = t.AddNumericColumn("v");
  const auto cy = t.AddNumericColumn("y");
  for (int i = 0; i < 12; ++i) {
    const auto r = t.AppendRecord();
    t.SetNumber(cx, r, i + 1);
    t.SetNumber(cxc, r, i + 1);
    t.SetNumber(cw, r, w[i]);
    t.SetNumber(cv, r, v[i]);
    t.SetNumber(cy, r, 2 + 3 * (i + 1) + e[i]);
  }
  return t;
}

struct Selected {
  std::string text;
  SelectionOutcome outcome;
};
Selected Select(std::vector<std::string> terms, SelectionMethod method, std::string entry,
                std::string stay, std::string response = "y") {
  SelectionRequest request;
  request.terms = std::move(terms);
  request.responses = {std::move(response)};
  request.method = method;
  request.entryText = std::move(entry);
  request.stayText = std::move(stay);
  Report report;
  Selected r;
  r.outcome = RunSelection(SelectionTable(), request, report);
  r.text = report.Text();
  return r;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(ModelSelection, BackwardWithEveryTermKeptReportsOneStep) {
  const Selected r = Select({"x"}, SelectionMethod::kBackward, "0.05", "0.05");
  ASSERT_TRUE(r.outcome.ok);
  EXPECT_EQ(r.text.rfind("Backward selection procedure - Passo 0\r\n\r\n", 0), 0u);
  EXPECT_EQ(Count(r.text, "Variável analisada: y"), 1u);
  EXPECT_EQ(Count(r.text, "Passo "), 1u);  // the header only
  EXPECT_EQ(r.outcome.finalModels[0], (std::vector<std::string>{"x"}));
}

TEST(ModelSelection, BackwardRemovingEveryTermStopsWithoutFittingTheEmptyModel) {
  // With v as the response and a stay level of 0.0001 every term leaves.
  const Selected r = Select({"w", "x"}, SelectionMethod::kBackward, "0.05", "0.0001", "v");
  ASSERT_TRUE(r.outcome.ok);
  EXPECT_EQ(Count(r.text, "deve sair do modelo a\r\n0.0001 de probabilidade\r\n"), 2u);
  EXPECT_EQ(Count(r.text, "Variável analisada: v"), 2u);  // models of 2 and 1 terms
  EXPECT_TRUE(r.outcome.finalModels[0].empty());
}

TEST(ModelSelection, ForwardWithNothingEnteringWritesOnlyTheClosingLines) {
  const Selected r = Select({"w"}, SelectionMethod::kForward, "0.05", "0.05");
  ASSERT_TRUE(r.outcome.ok);
  EXPECT_EQ(r.text,
            "Forward selection procedure - Passo 0\r\n\r\nPasso 0\r\n"
            "Nenhuma outra variável alcançou o nível de significância \r\n"
            "(0.05) para entrar no modelo!\r\n");
}

TEST(ModelSelection, EqualFValuesGoToTheLaterTerm) {
  const Selected r = Select({"x", "xc"}, SelectionMethod::kForward, "0.05", "0.05");
  ASSERT_TRUE(r.outcome.ok);
  EXPECT_NE(r.text.find("Variável xc deve entrar"), std::string::npos);
  EXPECT_EQ(r.text.find("Variável x deve entrar"), std::string::npos)
      << "x is then singular after xc and cannot enter";
}

TEST(ModelSelection, StepwiseRemovalThatEmptiesTheModelReportsTheInterceptAlone) {
  // For the response v, entry 0.99 lets w in and stay 0.01 takes it out at once: the
  // model empties and the step report is that of the intercept alone (no b(1) line).
  const Selected r = Select({"w"}, SelectionMethod::kStepwise, "0.99", "0.01", "v");
  ASSERT_TRUE(r.outcome.ok);
  EXPECT_NE(r.text.find("Variável w deve entrar"), std::string::npos);
  const auto out = r.text.find("Variável w deve sair do modelo a \r\n0.01 de significância! ");
  ASSERT_NE(out, std::string::npos) << r.text;
  const std::string title = "    Variáveis do modelo e codificação usada \r\n";
  const auto header = r.text.find(title, out);
  ASSERT_NE(header, std::string::npos);
  const auto after = header + title.size();
  EXPECT_EQ(r.text.substr(after, 82), std::string(80, '-') + "\r\n");
  EXPECT_NE(r.text.substr(after + 82, 4), "b(  ");
  EXPECT_TRUE(r.outcome.finalModels[0].empty());
  EXPECT_NE(r.text.find("b      (  0)  1 "), std::string::npos);
}

TEST(ModelSelection, LevelsAreCheckedBeforeAnything) {
  for (const char* level : {"", "0", "1", "1.5", "abc", "-0.1"}) {
    const Selected r = Select({"x"}, SelectionMethod::kBackward, "0.05", level);
    EXPECT_FALSE(r.outcome.ok) << level;
    EXPECT_TRUE(r.text.empty());
    EXPECT_EQ(r.outcome.messages, (std::vector<std::string>{kLevelMessage}));
  }
  // A comma is a decimal separator too, and the text is printed as typed.
  const Selected r = Select({"w"}, SelectionMethod::kForward, "0,05", "x");
  EXPECT_TRUE(r.outcome.ok);
  EXPECT_NE(r.text.find("(0,05) para entrar"), std::string::npos);
}

}  // namespace
}  // namespace ondrel::regression
