// The rules the dialogs apply to the store: model lines, "Fim", option slots,
// complex-variance entries, responses and transformations.
#include <gtest/gtest.h>

#include <cmath>

#include "anova/anova_messages.h"
#include "anova/model_dialog_logic.h"
#include "anova/model_language.h"
#include "anova/response_choice.h"
#include "anova/source_options.h"
#include "anova/transformations.h"
#include "core/report.h"
#include "core/scripted_prompter.h"

namespace ondrel::anova {
namespace {

std::vector<std::string> Texts(const ScriptedPrompter& p, const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& m : p.Messages()) {
    if (m.kind == kind) out.push_back(m.text);
  }
  return out;
}

TEST(ModelLanguage, KindsTermsAndNames) {
  struct Case {
    std::string line;
    std::uint8_t kind;
    Term::Kind termKind;
    std::vector<std::string> inner, outer;
  };
  const std::vector<Case> cases = {
      {"trat", 1, Term::Kind::Factor, {"trat"}, {}},
      {"A*B*C", 2, Term::Kind::Interaction, {"A", "B", "C"}, {}},
      {"B(A)", 3, Term::Kind::Nested, {"B"}, {"A"}},
      {"C(A*B)", 3, Term::Kind::Nested, {"C"}, {"A", "B"}},
      {"A*C(B)", 3, Term::Kind::Nested, {"A", "C"}, {"B"}},
      {"erro=bloco*A", 4, Term::Kind::Interaction, {"bloco", "A"}, {}},
      {"erro=bloco", 4, Term::Kind::Factor, {"bloco"}, {}},
      {"erro=B(A)", 4, Term::Kind::Nested, {"B"}, {"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(KindOfLine(c.line), c.kind);
    const Term t = ParseTerm(TermOfLine(c.line));
    EXPECT_EQ(t.kind, c.termKind);
    EXPECT_EQ(t.inner, c.inner);
    EXPECT_EQ(t.outer, c.outer);
  }
  // Blanks belong to names.
  EXPECT_EQ(SplitNames("A * B"), (std::vector<std::string>{"A ", " B"}));
  // The option dialog's list: distinct names in order; a name that is part of a
  // longer one is still a factor of its own.
  EXPECT_EQ(DistinctNamesOfLine("A*C(B)"), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(DistinctNamesOfLine("AB*A"), (std::vector<std::string>{"AB", "A"}));
  EXPECT_EQ(DistinctNamesOfLine("erro=bloco*A"), (std::vector<std::string>{"bloco", "A"}));
}

TEST(ModelDialog, LineChecksOfFim) {
  EXPECT_EQ(LineCheckWarnings({}),
            std::vector<std::string>{"Erro: Arquivo não tem FV's' definidas!"});
  // Only B(C is missing a parenthesis.
  EXPECT_EQ(LineCheckWarnings({"A", "B(C", "D"}),
            std::vector<std::string>{"Erro: Faltando parênteses em, \rB(C!"});
  EXPECT_EQ(LineCheckWarnings({"A)", "A**B"}),
            (std::vector<std::string>{"Erro: Faltando parênteses em, \rA)!",
                                      "Erro: duplo * em, \rA**B!"}));
  EXPECT_TRUE(LineCheckWarnings({"A", "B", "A*B", "C(A)"}).empty());
  // Thirteen factors would overflow the counting of subsets: refused clearly.
  const std::string thirteen = "a*b*c*d*e*f*g*h*i*j*k*l*m";
  EXPECT_EQ(LineCheckWarnings({thirteen}),
            std::vector<std::string>{"Erro: mais de 12 fatores em, \r" + thirteen + "!"});
  EXPECT_TRUE(
      LineCheckWarnings({"a*b*c*d*e*f*g*h*i*j*k*l", "m(a*b*c*d*e*f*g*h*i*j*k*l*n)"}).empty());
  // More lines than the store holds.
  EXPECT_EQ(LineCheckWarnings(std::vector<std::string>(199, "A")).size(), 0u);
  EXPECT_EQ(LineCheckWarnings(std::vector<std::string>(200, "A")),
            std::vector<std::string>{"Erro: o modelo tem mais de 199 fontes de variação!"});

  EXPECT_EQ(DuplicateWarning({"A*B", "C", "A*B"}),
            std::optional<std::string>("Erro: Fontes de variação duplicadas em, \rA*B\rA*B!"));
  // The same term in another order, or again as an error line, would come out of
  // the residual twice.
  EXPECT_EQ(DuplicateWarning({"adubo*espacamento", "espacamento*adubo"}),
            std::optional<std::string>("Erro: Fontes de variação duplicadas em, "
                                       "\radubo*espacamento\respacamento*adubo!"));
  EXPECT_TRUE(DuplicateWarning({"C*D(A*B)", "A", "D*C(B*A)"}));
  EXPECT_TRUE(DuplicateWarning({"bloco*A", "erro=A*bloco"}));
  EXPECT_FALSE(DuplicateWarning({"A*B", "B(A)", "A(B)", "A*B*C"}));
}

TEST(ModelDialog, MalformedTermsAndRepeatedFactorsAreRefusedNamingTheLine) {
  const std::string language =
      "Fontes de variação com digitação errada, \rou faltando * ou parenteses!\r";
  struct Case {
    const char* line;
    const char* warning;  // empty: accepted
  };
  const Case cases[] = {
      {"A*", ""},
      {"*A", ""},
      {"B(A(C))", ""},
      {"B(A)C", ""},
      {"B()", ""},
      {"(A)", ""},
      {"A*(B)", ""},
      {"erro=", ""},
      {"adubo*adubo", "Erro: fator repetido em, \radubo*adubo!"},
      {"A(A)", "Erro: fator repetido em, \rA(A)!"},
      {"erro=bloco*A*bloco", "Erro: fator repetido em, \rerro=bloco*A*bloco!"},
  };
  for (const Case& c : cases) {
    const std::string expected = *c.warning ? c.warning : language + c.line;
    EXPECT_EQ(LineCheckWarnings({"trat", c.line}), std::vector<std::string>{expected}) << c.line;
  }
  for (const char* good : {"A", "A*B", "B(A)", "C*D(A*B)", "erro=bloco*A", "AB*A"}) {
    EXPECT_TRUE(LineCheckWarnings({good}).empty()) << good;
  }
}

TEST(ModelDialog, FimOnAnEmptyListClosesWithTheErrorFlag) {
  AnovaStore store;
  OpenModelDialog(store);
  ScriptedPrompter p;  // answers Yes
  Report report;
  EXPECT_TRUE(FinishModel(store, true, p, report));
  EXPECT_TRUE(store.tem_erro);
  EXPECT_EQ(store.nfv, 1);
  EXPECT_EQ(store.LB_Anova, std::vector<std::string>{"Fim"});
  EXPECT_EQ(Texts(p, "warning"), std::vector<std::string>{kNoSourcesMessage});
  EXPECT_EQ(Texts(p, "yesno"), std::vector<std::string>{kCloseModelQuestion});
}

TEST(ModelDialog, FimAnsweredNoForgetsTheFaultsAndStaysOpen) {
  AnovaStore store;
  OpenModelDialog(store);
  AddModelLine(store, "A");
  AddModelLine(store, "A");
  ScriptedPrompter p;
  p.Push("no");
  Report report;
  EXPECT_FALSE(FinishModel(store, false, p, report));
  EXPECT_FALSE(store.tem_erro);
  EXPECT_EQ(store.erro, 4);
  EXPECT_EQ(store.nfv, 2);
  EXPECT_TRUE(report.Empty());
  EXPECT_EQ(Texts(p, "warning"),
            (std::vector<std::string>{"Erro: Fontes de variação duplicadas em, \rA\rA!",
                                      kTableClosedWarning}));
}

TEST(ModelDialog, AMisspeltFactorIsNamedAtFimAndTheLinesStay) {
  AnovaStore store;
  OpenModelDialog(store);
  store.ListBox_Variaveis = {"bloco", "trat", "y"};
  AddModelLine(store, "trat");
  AddModelLine(store, "bloko");
  ScriptedPrompter p;
  Report report;
  EXPECT_FALSE(FinishModel(store, true, p, report));
  EXPECT_FALSE(store.tem_erro);
  EXPECT_FALSE(store.press_fim);
  EXPECT_EQ(store.LB_Anova, (std::vector<std::string>{"trat", "bloko"}));
  EXPECT_TRUE(report.Empty());
  EXPECT_EQ(
      Texts(p, "warning"),
      std::vector<std::string>{std::string(kNamesCheckMessage) +
                               "\rLinha 2: bloko\rNome que não é variável do arquivo: bloko"});
  EXPECT_TRUE(Texts(p, "yesno").empty());
  // A name that is only part of a field's name is not the field; error lines are
  // checked after "erro=".
  EXPECT_EQ(UnknownNameWarning({"tra", "erro=bloco*trat"}, {"bloco", "trat"}),
            std::optional<std::string>(UnknownNameMessage(1, "tra", "tra")));
  EXPECT_EQ(UnknownNameWarning({"trat", "erro=bloco*trt"}, {"bloco", "trat"}),
            std::optional<std::string>(UnknownNameMessage(2, "erro=bloco*trt", "trt")));
  EXPECT_FALSE(UnknownNameWarning({"B(A)", "erro=A*B"}, {"A", "B"}));
}

TEST(ModelDialog, FimClosesTheModelAndWritesTheHeader) {
  AnovaStore store;
  OpenModelDialog(store);
  store.FCurrentFileName = "/dados/ensaio.fdt";
  EXPECT_FALSE(AddModelLine(store, ""));
  AddModelLine(store, "trat");
  AddModelLine(store, "erro=bloco");
  AddModelLine(store, "X");
  EXPECT_EQ(store.num_erros, 2);
  RemoveModelLine(store, 2);
  EXPECT_EQ(store.nfv, 2);
  ScriptedPrompter p;
  Report report;
  EXPECT_TRUE(FinishModel(store, true, p, report));
  EXPECT_FALSE(store.tem_erro);
  EXPECT_TRUE(store.press_fim);
  EXPECT_EQ(store.nfv, 3);
  EXPECT_EQ(store.num_erros, 2);
  EXPECT_EQ(store.LB_Anova, (std::vector<std::string>{"trat", "erro=bloco", "Fim"}));
  EXPECT_EQ(report.Text(), "Arquivo analisado:\r\n\r\n/dados/ensaio.fdt\r\n\r\n");
  RemoveModelLine(store, 1);
  EXPECT_EQ(store.num_erros, 1);
  ClearModel(store);
  EXPECT_EQ(store.nfv, 0);
  EXPECT_TRUE(store.LB_Anova.empty());
}

TEST(ModelDialog, CloseQueryAndEscape) {
  AnovaStore store;
  OpenModelDialog(store);
  ScriptedPrompter p;
  p.Push("cancel");
  EXPECT_FALSE(ModelCloseQuery(store, p));  // "Abandonar?" cancelled: stays open
  EXPECT_EQ(p.Messages().back().text, kAbandonQuestion);
  EXPECT_TRUE(ModelCloseQuery(store, p));  // OK
  EXPECT_TRUE(store.tem_erro);

  OpenModelDialog(store);
  AddModelLine(store, "A");
  p.Push("cancel");
  EXPECT_FALSE(ModelCloseQuery(store, p));
  EXPECT_EQ(p.Messages().back().text, kAbandonAnalysisQuestion);
  store.press_fim = true;
  EXPECT_TRUE(ModelCloseQuery(store, p));
  EXPECT_FALSE(store.tem_erro);

  p.Push("no");
  EXPECT_FALSE(EscapeModel(store, p));
  EXPECT_EQ(p.Messages().back().text, kAbandonAnovaQuestion);
  EXPECT_TRUE(EscapeModel(store, p));
  EXPECT_TRUE(store.tem_erro);
}

AnovaStore ClosedModel(const std::vector<std::string>& lines) {
  AnovaStore store;
  OpenModelDialog(store);
  store.ListBox_Variaveis = {"A", "B", "bloco", "trat", "PH", "PH2", "nome"};
  for (const auto& l : lines) AddModelLine(store, l);
  CloseModel(store);
  OpenSourceOptions(store);
  return store;
}

TEST(SourceOptions, SlotsLimitsAndErrorLines) {
  AnovaStore store = ClosedModel({"A", "bloco", "erro=bloco*A", "B", "A*B"});
  EXPECT_EQ(store.identifica_FV[1], kFactorLine);
  EXPECT_EQ(store.identifica_FV[3], kErrorLine);
  EXPECT_EQ(store.identifica_FV[5], kInteractionLine);
  EXPECT_EQ(store.identifica_FV[6], kErrorLine);  // "Fim"
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(BeginSlot(store, 1).slot, k);
  const SlotStart eighth = BeginSlot(store, 1);
  EXPECT_EQ(eighth.slot, 0);
  EXPECT_EQ(eighth.message, "Limite de opções para essa FV foi ultrapassado!");
  EXPECT_EQ(BeginSlot(store, 3).message,
            "Essa fonte de variação é erro e não se pode fazer teste!");
  EXPECT_EQ(store.Op_FV[3][0], 0);

  // The window's close box gives the slot back.
  EXPECT_EQ(BeginSlot(store, 4).slot, 1);
  ReleaseSlot(store, 4);
  EXPECT_EQ(store.Op_FV[4][0], 0);
  EXPECT_EQ(BeginSlot(store, 4).slot, 1);

  // Opening the dialog again resets the counts, not the codes.
  store.Op_FV[4][1] = kTukey;
  OpenSourceOptions(store);
  EXPECT_EQ(store.Op_FV[4][0], 0);
  EXPECT_EQ(store.Op_FV[4][1], kTukey);
}

TEST(SourceOptions, StoringASlot) {
  AnovaStore store = ClosedModel({"A", "B", "A*B", "erro=bloco"});
  const int k = BeginSlot(store, 3).slot;
  EXPECT_TRUE(OpenSlot(store, 3, k));  // the model has an "erro=" line
  EXPECT_EQ(StoreSlot(store, 3, k, kTukey, 0.01L, 0), kNoSplitFactorMessage);
  EXPECT_EQ(store.Op_FV[3][k], 0);
  EXPECT_EQ(StoreSlot(store, 3, k, kTukey, 0.01L, 2), "");
  EXPECT_EQ(store.Op_FV[3][k], kTukey);
  EXPECT_EQ(store.Op_FVC[3][k], 2);
  EXPECT_EQ(store.Op_Alpha[3][k], 0.01L);
  EXPECT_EQ(store.alpha, 0.01L);
  bool unknown = true;
  EXPECT_EQ(SplitFactorList(store, 3, &unknown), (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(unknown);
  AddModelLine(store, "A*Z");
  SplitFactorList(store, store.nfv, &unknown);
  EXPECT_TRUE(unknown);
}

TEST(SourceOptions, ComplexVarianceQuestionOnlyWithErrorLines) {
  AnovaStore without = ClosedModel({"A", "B", "A*B", "B(A)"});
  EXPECT_FALSE(AsksComplexVariance(without, 3));
  EXPECT_FALSE(AsksComplexVariance(without, 4));
  AnovaStore with = ClosedModel({"A", "bloco", "erro=bloco*A", "B", "A*B", "B(A)"});
  EXPECT_FALSE(AsksComplexVariance(with, 1));
  EXPECT_TRUE(AsksComplexVariance(with, 5));
  EXPECT_TRUE(AsksComplexVariance(with, 6));
  with.OP_VarComp[5][1].active = true;
  EXPECT_TRUE(OpenSlot(with, 5, 1));
  EXPECT_FALSE(with.OP_VarComp[5][1].active);
}

TEST(SourceOptions, SignificanceLevelAndK) {
  EXPECT_EQ(ReadAlpha("0.01").value, 0.01L);
  EXPECT_FALSE(ReadAlpha(" 0.1 ").corrected);
  // A Portuguese user types a decimal comma: it is the same level, not an error
  // silently "corrected" to 0.05.
  EXPECT_EQ(ReadAlpha("0,01").value, 0.01L);
  EXPECT_FALSE(ReadAlpha("0,01").corrected);
  EXPECT_EQ(ReadFieldNumber("-1,5"), std::optional<Extended>(-1.5L));
  for (const char* bad : {"", "abc", "5%", "0,0,1", "1.000,5"}) {
    SCOPED_TRACE(bad);
    const AlphaReading r = ReadAlpha(bad);
    EXPECT_TRUE(r.corrected);
    EXPECT_EQ(r.value, 0.05L);
  }
  // No range check on alpha.
  EXPECT_EQ(ReadAlpha("2").value, 2.0L);

  EXPECT_FALSE(ReadKWaller("1", '.'));
  EXPECT_FALSE(ReadKWaller("0.5", '.'));
  EXPECT_FALSE(ReadKWaller("cem", '.'));
  EXPECT_EQ(ReadKWaller("100", '.'), std::optional<Extended>(100));
  EXPECT_EQ(ReadKWaller("150,5", ','), std::optional<Extended>(150.5L));
  EXPECT_EQ(ReadKWaller("150.5", ','), std::optional<Extended>(150.5L));
  EXPECT_EQ(ReadKWaller("150,5", '.'), std::optional<Extended>(150.5L));
}

TEST(SourceOptions, ComplexVarianceEntries) {
  struct Case {
    const char *a, *b, *bb, *k;
    int num_erros;
    bool ok;
  };
  const Case cases[] = {
      {"1", "2", "3", "4", 2, true},
      {"2", "2", "3", "4", 2, false},  // equal orders
      {"3", "1", "3", "4", 2, false},  // QMEa order beyond the error lines
      {"1", "3", "3", "4", 2, false},  // QMEb order beyond the error lines
      {"0", "1", "3", "4", 2, false},  // an order below 1 names no error line
      {"1", "-1", "3", "4", 2, false},
      {"1", "2", "3", "0", 2, false},  // k = 0 would divide by zero
      {"1", "2", "x", "4", 2, false},
      {"1", "2", "3", "", 2, false},
      {"1,0", "2", "3", "4", 2, true},  // a decimal comma reads as the point
      {"1.0,0", "2", "3", "4", 2, false},
      {"1", "3", "-1", "2", 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + c.bb + " " + c.k);
    EXPECT_EQ(ValidateComplexVariance(c.a, c.b, c.bb, c.k, c.num_erros).has_value(), c.ok);
  }
  // Rounded to whole numbers, halves to even.
  const auto o = ValidateComplexVariance("1.4", "2.5", "2.5", "3.5", 2);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->qmea_order, 1);
  EXPECT_EQ(o->qmeb_order, 2);
  EXPECT_EQ(o->b, 2);
  EXPECT_EQ(o->k, 4);
  EXPECT_TRUE(o->active);
}

TEST(SourceOptions, TestNames) {
  EXPECT_EQ(TestCodeOfName("tukey"), std::optional<std::uint8_t>(kTukey));
  EXPECT_EQ(TestCodeOfName("waller-duncan"), std::optional<std::uint8_t>(kWallerDuncan));
  EXPECT_EQ(TestCodeOfName("scott-knott"), std::optional<std::uint8_t>(kScottKnott));
  EXPECT_EQ(TestCodeOfName("none"), std::optional<std::uint8_t>(kNoTest));
  EXPECT_FALSE(TestCodeOfName("Tukey"));
}

TEST(ResponseChoice, Refusals) {
  AnovaStore store = ClosedModel({"trat", "erro=bloco*trat", "B(A)"});
  OpenResponseChoice(store);
  EXPECT_EQ(ChooseResponse(store, "bloco", false), kUsedAsSourceMessage);
  EXPECT_EQ(ChooseResponse(store, "A", false), kUsedAsSourceMessage);
  EXPECT_EQ(ChooseResponse(store, "B", false), kUsedAsSourceMessage);
  EXPECT_EQ(ChooseResponse(store, "nome", true), kNotNumericMessage);
  EXPECT_EQ(ChooseResponse(store, "PH2", false), "");
  // PH occurs inside the chosen PH2.
  EXPECT_EQ(ChooseResponse(store, "PH", false), kAlreadyChosenMessage);
  EXPECT_EQ(ChooseResponse(store, "PH2", false), kAlreadyChosenMessage);
  EXPECT_EQ(store.nva, 1);
  RemoveResponse(store, 0);
  EXPECT_EQ(store.nva, 0);
  EXPECT_TRUE(store.LB_VToA.empty());
}

TEST(ResponseChoice, FinishingWithoutAResponse) {
  AnovaStore store = ClosedModel({"trat"});
  OpenResponseChoice(store);
  ScriptedPrompter p;
  p.Push("no");
  EXPECT_FALSE(FinishResponses(store, p));
  EXPECT_FALSE(store.tem_erro);
  EXPECT_EQ(p.Messages().back().text, kNoResponseQuestion);
  EXPECT_TRUE(FinishResponses(store, p));
  EXPECT_TRUE(store.tem_erro);
  EXPECT_EQ(store.erro, 10);
}

TEST(ResponseChoice, TransformationSlots) {
  AnovaStore store = ClosedModel({"trat"});
  OpenResponseChoice(store);
  ChooseResponse(store, "PH", false);
  OpenTransformations(store);
  std::string message;
  for (int t = 1; t <= 5; ++t) {
    EXPECT_EQ(BeginTransformSlot(store, 1, &message), t);
    StoreTransformSlot(store, 1, t, static_cast<std::uint8_t>(t));
  }
  EXPECT_EQ(BeginTransformSlot(store, 1, &message), 0);
  EXPECT_EQ(message, "Limite de opções para essa FV foi ultrapassado!");
  EXPECT_EQ(TransformationSlots(store, 1), 6);
  EXPECT_EQ(TransformationOfSlot(store, 1, 1), kNoTransform);
  EXPECT_EQ(TransformationOfSlot(store, 1, 6), kLn);

  OpenTransformations(store);
  EXPECT_EQ(BeginTransformSlot(store, 1, nullptr), 1);
  StoreTransformSlot(store, 1, 1, 0);  // "Nenhuma" gives the slot back
  EXPECT_EQ(store.Op_VarToAna[1][0], 0);
  EXPECT_EQ(BeginTransformSlot(store, 1, nullptr), 1);
  ReleaseTransformSlot(store, 1);  // the close box gives it back too
  EXPECT_EQ(TransformationSlots(store, 1), 1);
}

TEST(Transformations, ValuesDomainsAndNames) {
  struct Case {
    std::uint8_t code;
    Extended x;
    std::optional<Extended> y;
  };
  const Case cases[] = {
      {kNoTransform, -3, -3},
      {kSqrt, 4, 2},
      {kSqrt, 0, 0},
      {kSqrt, -0.01L, std::nullopt},
      {kSqrtHalf, -0.5L, 0},
      {kSqrtHalf, -0.51L, std::nullopt},
      {kSqrtOne, -1, 0},
      {kSqrtOne, 3, 2},
      {kSqrtOne, -1.01L, std::nullopt},
      {kLog10, 1000, 3},
      {kLog10, 0, std::nullopt},
      {kLn, 1, 0},
      {kLn, -1, std::nullopt},
      {9, 7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(static_cast<double>(c.x)));
    const auto y = TransformValue(c.code, c.x);
    ASSERT_EQ(y.has_value(), c.y.has_value());
    if (y) {
      EXPECT_NEAR(static_cast<double>(*y), static_cast<double>(*c.y), 1e-18);
    }
  }
  EXPECT_EQ(TransformationReportName(0), "Variável sem transformação ( Y )");
  EXPECT_EQ(TransformationReportName(2), "Raiz quadrada de Y + 0.5 - SQRT ( Y + 0.5 )");
  EXPECT_EQ(TransformationReportName(4), "Logarítmo base 10 de Y  - Log10 ( Y )");
  EXPECT_EQ(TransformationReportName(5), "Logarítmo neperiano de Y  - Ln( Y )");
  EXPECT_EQ(TransformationCaption(3), "( X + 1 )^0.5");
  EXPECT_EQ(TransformationCaption(4), "Log( X)");
}

}  // namespace
}  // namespace ondrel::anova
