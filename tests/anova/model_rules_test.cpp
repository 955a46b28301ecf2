// The rules the dialogs apply to the request they fill: model lines, "Fim", option
// slots, complex-variance entries, responses and transformations.
#include <gtest/gtest.h>

#include <cmath>

#include "anova/anova_messages.h"
#include "anova/model_dialog_logic.h"
#include "anova/model_language.h"
#include "anova/response_choice.h"
#include "anova/source_options.h"
#include "anova/transformations.h"
#include "core/number_text.h"
#include "core/report.h"
#include "core/scripted_prompter.h"

namespace ondrel::anova {
namespace {

// Keeps the order in which the messages were shown and drops the other kinds. Comparing the whole
// vector therefore also fails on an extra or a repeated message.
std::vector<std::string> Texts(const ScriptedPrompter& p, const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& m : p.Messages()) {
    if (m.kind == kind) out.push_back(m.text);
  }
  return out;
}

// The kind of a line and the kind of its term are separate facts: "erro=bloco*A" is an error
// source whose term is still an interaction. The table checks both, first through the single
// functions and then through ParseModelSource, so the two routes cannot drift apart.
TEST(ModelLanguage, KindsTermsAndNames) {
  struct Case {
    std::string line;
    SourceKind kind;
    Term::Kind termKind;
    std::vector<std::string> inner, outer;
  };
  const std::vector<Case> cases = {
      {"trat", SourceKind::kFactor, Term::Kind::Factor, {"trat"}, {}},
      {"A*B*C", SourceKind::kInteraction, Term::Kind::Interaction, {"A", "B", "C"}, {}},
      {"B(A)", SourceKind::kNested, Term::Kind::Nested, {"B"}, {"A"}},
      {"C(A*B)", SourceKind::kNested, Term::Kind::Nested, {"C"}, {"A", "B"}},
      {"A*C(B)", SourceKind::kNested, Term::Kind::Nested, {"A", "C"}, {"B"}},
      {"erro=bloco*A", SourceKind::kError, Term::Kind::Interaction, {"bloco", "A"}, {}},
      {"erro=bloco", SourceKind::kError, Term::Kind::Factor, {"bloco"}, {}},
      {"erro=B(A)", SourceKind::kError, Term::Kind::Nested, {"B"}, {"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(KindOfLine(c.line), c.kind);
    // TermOfLine takes "erro=" off first; without that step the prefix would end up in the first
    // factor's name.
    const Term t = ParseTerm(TermOfLine(c.line));
    EXPECT_EQ(t.kind, c.termKind);
    EXPECT_EQ(t.inner, c.inner);
    EXPECT_EQ(t.outer, c.outer);
    // The source the closed model holds for the line: the same kind and term.
    const ModelSource source = ParseModelSource(c.line);
    EXPECT_EQ(source.line, c.line);
    EXPECT_EQ(source.kind, c.kind);
    EXPECT_EQ(source.IsError(), c.kind == SourceKind::kError);
    EXPECT_EQ(source.term.kind, c.termKind);
    EXPECT_EQ(source.term.inner, c.inner);
    EXPECT_EQ(source.term.outer, c.outer);
    EXPECT_TRUE(source.options.empty());
  }
  // Blanks belong to names.
  EXPECT_EQ(SplitNames("A * B"), (std::vector<std::string>{"A ", " B"}));
  // The option dialog's list: distinct names in order; a name that is part of a
  // longer one is still a factor of its own.
  EXPECT_EQ(DistinctNamesOfLine("A*C(B)"), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(DistinctNamesOfLine("AB*A"), (std::vector<std::string>{"AB", "A"}));
  // The error prefix is no part of the first name: the list starts with "bloco", not "erro=bloco".
  EXPECT_EQ(DistinctNamesOfLine("erro=bloco*A"), (std::vector<std::string>{"bloco", "A"}));
}

// LineCheckWarnings judges the lines one by one and returns all its warnings, while
// DuplicateWarning compares lines with each other and returns at most one. An empty list of lines
// is itself a fault.
TEST(ModelDialog, LineChecksOfFim) {
  EXPECT_EQ(LineCheckWarnings({}),
            std::vector<std::string>{"Erro: Arquivo não tem FV's' definidas!"});
  // Only B(C is missing a parenthesis.
  EXPECT_EQ(LineCheckWarnings({"A", "B(C", "D"}),
            std::vector<std::string>{"Erro: Faltando parênteses em, \rB(C!"});
  // Each faulty line gets its own warning, in the order of the lines, so a user can mend them all
  // in one go.
  EXPECT_EQ(LineCheckWarnings({"A)", "A**B"}),
            (std::vector<std::string>{"Erro: Faltando parênteses em, \rA)!",
                                      "Erro: duplo * em, \rA**B!"}));
  EXPECT_TRUE(LineCheckWarnings({"A", "B", "A*B", "C(A)"}).empty());
  // Thirteen factors would overflow the counting of subsets: refused clearly.
  const std::string thirteen = "a*b*c*d*e*f*g*h*i*j*k*l*m";
  EXPECT_EQ(LineCheckWarnings({thirteen}),
            std::vector<std::string>{"Erro: mais de 12 fatores em, \r" + thirteen + "!"});
  // The limit of 12 is on the plain product. The nested line passes with fourteen names, m and the
  // thirteen inside the parentheses.
  EXPECT_TRUE(
      LineCheckWarnings({"a*b*c*d*e*f*g*h*i*j*k*l", "m(a*b*c*d*e*f*g*h*i*j*k*l*n)"}).empty());
  // More lines than an analysis holds.
  EXPECT_EQ(LineCheckWarnings(std::vector<std::string>(199, "A")).size(), 0u);
  // The 200 identical lines give the one warning about the number of lines and none about
  // repetition, since finding duplicates is left to DuplicateWarning.
  EXPECT_EQ(LineCheckWarnings(std::vector<std::string>(200, "A")),
            std::vector<std::string>{"Erro: o modelo tem mais de 199 fontes de variação!"});

  // The message quotes both lines as they were typed, in list order, even when their texts differ.
  EXPECT_EQ(DuplicateWarning({"A*B", "C", "A*B"}),
            std::optional<std::string>("Erro: Fontes de variação duplicadas em, \rA*B\rA*B!"));
  // The same term in another order, or again as an error line, would come out of
  // the residual twice.
  EXPECT_EQ(DuplicateWarning({"adubo*espacamento", "espacamento*adubo"}),
            std::optional<std::string>("Erro: Fontes de variação duplicadas em, "
                                       "\radubo*espacamento\respacamento*adubo!"));
  // Order is ignored on each side of the parentheses separately: C and D may swap, and so may A
  // and B.
  EXPECT_TRUE(DuplicateWarning({"C*D(A*B)", "A", "D*C(B*A)"}));
  EXPECT_TRUE(DuplicateWarning({"bloco*A", "erro=A*bloco"}));
  // Which side of the parentheses a name stands on does matter, so B(A) and A(B) are different
  // terms. Sharing factors is not enough either: A*B and A*B*C can stand together.
  EXPECT_FALSE(DuplicateWarning({"A*B", "B(A)", "A(B)", "A*B*C"}));
}

// Two kinds of refusal are checked: a term the model language cannot read, and a readable term
// that names a factor twice. Both messages end by quoting the faulty line, with its "erro=" when
// it has one.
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
    // A case with an empty warning expects the general syntax message followed by the line; the
    // others expect exactly the text given.
    const std::string expected = *c.warning ? c.warning : language + c.line;
    // The valid "trat" in front shows that only the faulty line is reported, and only once.
    EXPECT_EQ(LineCheckWarnings({"trat", c.line}), std::vector<std::string>{expected}) << c.line;
  }
  // "AB*A" is accepted because repeated factors are compared as whole names, not as pieces of
  // text.
  for (const char* good : {"A", "A*B", "B(A)", "C*D(A*B)", "erro=bloco*A", "AB*A"}) {
    EXPECT_TRUE(LineCheckWarnings({good}).empty()) << good;
  }
}

// The user is warned that there are no sources and then asked whether to close anyway. With Yes,
// FinishModel returns true and sets both flags: closed, because the dialog ends, and abandoned,
// because no analysis can follow.
TEST(ModelDialog, FimOnAnEmptyListClosesWithTheErrorFlag) {
  AnovaDialogState state;
  OpenModelDialog(state);
  ScriptedPrompter p;  // answers Yes
  Report report;
  EXPECT_TRUE(FinishModel(state, true, p, report));
  EXPECT_TRUE(state.abandoned);
  EXPECT_TRUE(state.closed);
  // Closing appends "Fim" to the lines, and that entry becomes the residual, the last source of
  // the request.
  EXPECT_EQ(state.lines, std::vector<std::string>{"Fim"});
  // The closed model holds the residual alone.
  ASSERT_EQ(state.request.SourceCount(), 1);
  EXPECT_EQ(state.request.Source(1).line, "Fim");
  EXPECT_TRUE(state.request.Source(1).IsError());
  EXPECT_EQ(Texts(p, "warning"), std::vector<std::string>{kNoSourcesMessage});
  EXPECT_EQ(Texts(p, "yesno"), std::vector<std::string>{kCloseModelQuestion});
}

// Answering No must undo everything the attempt at closing did: no "Fim" among the lines, no
// sources in the request, no header in the report and no abandoned flag. The user can then correct
// the lines and try again.
TEST(ModelDialog, FimAnsweredNoForgetsTheFaultsAndStaysOpen) {
  AnovaDialogState state;
  OpenModelDialog(state);
  AddModelLine(state, "A");
  AddModelLine(state, "A");
  ScriptedPrompter p;
  // Pushed answers are used up one by one; once none is left, the prompter agrees to whatever is
  // asked.
  p.Push("no");
  Report report;
  // With false as the second argument, the warnings also include kTableClosedWarning, after the
  // one about the duplicated lines.
  EXPECT_FALSE(FinishModel(state, false, p, report));
  EXPECT_FALSE(state.abandoned);
  EXPECT_FALSE(state.closed);
  EXPECT_EQ(state.status, 4);
  EXPECT_EQ(state.lines, (std::vector<std::string>{"A", "A"}));
  EXPECT_TRUE(state.request.sources.empty());
  EXPECT_TRUE(report.Empty());
  EXPECT_EQ(Texts(p, "warning"),
            (std::vector<std::string>{"Erro: Fontes de variação duplicadas em, \rA\rA!",
                                      kTableClosedWarning}));
}

// An unknown name is stricter than the other faults: FinishModel returns false without putting the
// question whether to close, so the user cannot carry on past it. The lines are left as typed for
// correction.
TEST(ModelDialog, AMisspeltFactorIsNamedAtFimAndTheLinesStay) {
  AnovaDialogState state;
  OpenModelDialog(state);
  // The names in the lines are checked against these fields. Tests that leave the list empty can
  // close a model whose names are listed nowhere.
  state.fields = {"bloco", "trat", "y"};
  AddModelLine(state, "trat");
  AddModelLine(state, "bloko");
  ScriptedPrompter p;
  Report report;
  EXPECT_FALSE(FinishModel(state, true, p, report));
  EXPECT_FALSE(state.abandoned);
  EXPECT_FALSE(state.closed);
  EXPECT_EQ(state.lines, (std::vector<std::string>{"trat", "bloko"}));
  EXPECT_TRUE(state.request.sources.empty());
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
  // The number in the message is the line's position counted from 1. The whole line is quoted,
  // prefix included, followed by just the name that was not found.
  EXPECT_EQ(UnknownNameWarning({"trat", "erro=bloco*trt"}, {"bloco", "trat"}),
            std::optional<std::string>(UnknownNameMessage(2, "erro=bloco*trt", "trt")));
  // Names inside parentheses are looked up like the others; here all of them are fields, so there
  // is no warning.
  EXPECT_FALSE(UnknownNameWarning({"B(A)", "erro=A*B"}, {"A", "B"}));
}

// Follows one model from typing to closing. Only a successful close writes the header to the
// report and fills the request, and both are checked in full.
TEST(ModelDialog, FimClosesTheModelAndWritesTheHeader) {
  AnovaDialogState state;
  OpenModelDialog(state);
  state.fileName = "/dados/ensaio.fdt";
  // An empty line is refused and not stored; otherwise the removal by position below would hit
  // another line.
  EXPECT_FALSE(AddModelLine(state, ""));
  AddModelLine(state, "trat");
  AddModelLine(state, "erro=bloco");
  AddModelLine(state, "X");
  // One "erro=" line counts as 2 because the residual is counted too, even before "Fim" stands in
  // the list. After closing the count is still 2, so the residual is not counted twice.
  EXPECT_EQ(state.ErrorLineCount(), 2);
  // Positions in state.lines count from 0, so 2 is the third line, "X". Request sources, in
  // contrast, count from 1.
  RemoveModelLine(state, 2);
  EXPECT_EQ(state.lines.size(), 2u);
  ScriptedPrompter p;
  Report report;
  EXPECT_TRUE(FinishModel(state, true, p, report));
  EXPECT_FALSE(state.abandoned);
  EXPECT_TRUE(state.closed);
  EXPECT_EQ(state.ErrorLineCount(), 2);
  EXPECT_EQ(state.lines, (std::vector<std::string>{"trat", "erro=bloco", "Fim"}));
  EXPECT_EQ(report.Text(), "Arquivo analisado:\r\n\r\n/dados/ensaio.fdt\r\n\r\n");
  // The request holds the closed model: every line parsed once, then the residual.
  const AnovaRequest& request = state.request;
  EXPECT_EQ(request.fileName, "/dados/ensaio.fdt");
  ASSERT_EQ(request.SourceCount(), 3);
  EXPECT_EQ(request.Source(1).line, "trat");
  EXPECT_EQ(request.Source(1).kind, SourceKind::kFactor);
  EXPECT_EQ(request.Source(2).line, "erro=bloco");
  EXPECT_EQ(request.Source(2).kind, SourceKind::kError);
  EXPECT_EQ(request.Source(2).term.inner, std::vector<std::string>{"bloco"});
  EXPECT_EQ(request.Source(3).line, "Fim");
  EXPECT_EQ(request.Source(3).kind, SourceKind::kError);
  // The residual has no term of its own, so code that goes through the factors of error sources
  // must accept an empty list of names.
  EXPECT_TRUE(request.Source(3).term.AllNames().empty());
  EXPECT_EQ(request.ErrorCount(), 2);
  // Takes out "erro=bloco" and leaves "trat" and "Fim", so only the residual is still counted.
  RemoveModelLine(state, 1);
  EXPECT_EQ(state.ErrorLineCount(), 1);
  ClearModel(state);
  EXPECT_TRUE(state.lines.empty());
}

// ModelCloseQuery returns true when the window may close. It asks one question when no line has
// been typed and another when there are lines to lose; it asks nothing once the model is closed or
// the user has already abandoned it.
TEST(ModelDialog, CloseQueryAndEscape) {
  AnovaDialogState state;
  OpenModelDialog(state);
  ScriptedPrompter p;
  p.Push("cancel");
  EXPECT_FALSE(ModelCloseQuery(state, p));  // "Abandonar?" cancelled: stays open
  EXPECT_EQ(p.Messages().back().text, kAbandonQuestion);
  EXPECT_TRUE(ModelCloseQuery(state, p));  // OK
  EXPECT_TRUE(state.abandoned);

  // Opening the dialog again clears the abandoned flag, so an earlier cancelled session does not
  // affect a new one.
  OpenModelDialog(state);
  EXPECT_FALSE(state.abandoned);
  AddModelLine(state, "A");
  p.Push("cancel");
  EXPECT_FALSE(ModelCloseQuery(state, p));
  EXPECT_EQ(p.Messages().back().text, kAbandonAnalysisQuestion);
  // Set by hand to stand for a finished model. Closing the window is then not an abandonment, and
  // the flag must stay false.
  state.closed = true;
  EXPECT_TRUE(ModelCloseQuery(state, p));
  EXPECT_FALSE(state.abandoned);

  p.Push("no");
  EXPECT_FALSE(EscapeModel(state, p));
  EXPECT_EQ(p.Messages().back().text, kAbandonAnovaQuestion);
  EXPECT_TRUE(EscapeModel(state, p));
  EXPECT_TRUE(state.abandoned);
  // The close that follows asks nothing more: the user has just decided.
  const std::size_t asked = p.Messages().size();
  // With closed back to false, the abandoned flag alone can be what keeps the question away.
  state.closed = false;
  EXPECT_TRUE(ModelCloseQuery(state, p));
  EXPECT_EQ(p.Messages().size(), asked);
}

// Builds a request ready for the option and response dialogs. It calls CloseModel directly, so the
// warnings and questions of FinishModel do not come in. The order matters: lines first, then
// CloseModel to turn them into sources, then OpenSourceOptions on those sources.
AnovaDialogState ClosedModel(const std::vector<std::string>& lines) {
  AnovaDialogState state;
  OpenModelDialog(state);
  state.fields = {"A", "B", "bloco", "trat", "PH", "PH2", "nome"};
  for (const auto& l : lines) AddModelLine(state, l);
  CloseModel(state);
  OpenSourceOptions(state.request);
  return state;
}

// Slots are numbered from 1 within a source, and 0 means that none was given, with the reason in
// the message. A refused BeginSlot must leave the options as they were, because the slot number is
// also the index for Option.
TEST(SourceOptions, SlotsLimitsAndErrorLines) {
  AnovaDialogState state = ClosedModel({"A", "bloco", "erro=bloco*A", "B", "A*B"});
  AnovaRequest& request = state.request;
  ASSERT_EQ(request.SourceCount(), 6);
  EXPECT_EQ(request.Source(1).kind, SourceKind::kFactor);
  EXPECT_EQ(request.Source(3).kind, SourceKind::kError);
  EXPECT_EQ(request.Source(5).kind, SourceKind::kInteraction);
  EXPECT_EQ(request.Source(6).kind, SourceKind::kError);  // "Fim"
  // Every call adds one option to the source, so the returned number equals the new length of the
  // list, up to 7.
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(BeginSlot(request, 1).slot, k);
  EXPECT_EQ(request.Source(1).options.size(), 7u);
  const SlotStart eighth = BeginSlot(request, 1);
  EXPECT_EQ(eighth.slot, 0);
  EXPECT_EQ(eighth.message, "Limite de opções para essa FV foi ultrapassado!");
  EXPECT_EQ(request.Source(1).options.size(), 7u);
  EXPECT_EQ(BeginSlot(request, 3).message,
            "Essa fonte de variação é erro e não se pode fazer teste!");
  EXPECT_TRUE(request.Source(3).options.empty());
  EXPECT_EQ(BeginSlot(request, 6).slot, 0);  // nor the residual
  EXPECT_TRUE(request.Source(6).options.empty());

  // The window's close box gives the slot back.
  EXPECT_EQ(BeginSlot(request, 4).slot, 1);
  // Without the release, a window closed unfinished would leave an empty option behind and use up
  // one of the seven.
  ReleaseSlot(request, 4);
  EXPECT_TRUE(request.Source(4).options.empty());
  EXPECT_EQ(BeginSlot(request, 4).slot, 1);

  // Opening the dialog again starts every source without options: a slot filled
  // before does not come back with the next one.
  request.Option(4, 1).test = kTukey;
  // Test and level are both set away from their defaults, so the checks after reopening can tell a
  // new slot from the old one.
  request.Option(4, 1).alpha = 0.01L;
  OpenSourceOptions(request);
  EXPECT_TRUE(request.Source(1).options.empty());
  EXPECT_TRUE(request.Source(4).options.empty());
  EXPECT_EQ(BeginSlot(request, 4).slot, 1);
  EXPECT_EQ(request.Option(4, 1).test, kNoTest);
  EXPECT_EQ(request.Option(4, 1).alpha, 0.05L);
}

// On an interaction a test needs a split factor, the factor chosen from the names of the term; 0
// means none was chosen. A refused StoreSlot writes nothing, so the option keeps kNoTest until a
// complete choice arrives.
TEST(SourceOptions, StoringASlot) {
  AnovaDialogState state = ClosedModel({"A", "B", "A*B", "erro=bloco"});
  AnovaRequest& request = state.request;
  const int k = BeginSlot(request, 3).slot;
  EXPECT_TRUE(OpenSlot(request, 3, k));  // the model has an "erro=" line
  EXPECT_EQ(StoreSlot(request, 3, k, kTukey, 0.01L, 0), kNoSplitFactorMessage);
  EXPECT_EQ(request.Option(3, k).test, kNoTest);
  EXPECT_EQ(request.Option(3, k).splitFactor, 0);
  EXPECT_EQ(StoreSlot(request, 3, k, kTukey, 0.01L, 2), "");
  EXPECT_EQ(request.Option(3, k).test, kTukey);
  EXPECT_EQ(request.Option(3, k).splitFactor, 2);
  EXPECT_EQ(request.Option(3, k).alpha, 0.01L);
  // Starts as true to prove that SplitFactorList sets the flag itself also when all the names are
  // known.
  bool unknown = true;
  EXPECT_EQ(SplitFactorList(request, 3, state.fields, &unknown),
            (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(unknown);
  // Added straight to the request, past the check of names at "Fim", because Z is not among the
  // fields and could not get here through FinishModel.
  request.sources.push_back(ParseModelSource("A*Z"));
  SplitFactorList(request, request.SourceCount(), state.fields, &unknown);
  EXPECT_TRUE(unknown);
}

// The question needs two things: an "erro=" line in the model and a source with more than one
// factor. Without such a line A*B and B(A) are not asked about, and with one the single factor A
// still is not.
TEST(SourceOptions, ComplexVarianceQuestionOnlyWithErrorLines) {
  AnovaDialogState without = ClosedModel({"A", "B", "A*B", "B(A)"});
  EXPECT_FALSE(AsksComplexVariance(without.request, 3));
  EXPECT_FALSE(AsksComplexVariance(without.request, 4));
  AnovaDialogState with = ClosedModel({"A", "bloco", "erro=bloco*A", "B", "A*B", "B(A)"});
  AnovaRequest& request = with.request;
  EXPECT_FALSE(AsksComplexVariance(request, 1));
  EXPECT_TRUE(AsksComplexVariance(request, 5));
  EXPECT_TRUE(AsksComplexVariance(request, 6));
  ASSERT_EQ(BeginSlot(request, 5).slot, 1);
  StoreComplexVariance(request, 5, 1, ComplexVariance{1, 2, 1, 1});
  ASSERT_TRUE(request.Option(5, 1).complexVariance);
  // Opening the slot again drops the stored entry, so values from an earlier opening cannot carry
  // over to the new choice.
  EXPECT_TRUE(OpenSlot(request, 5, 1));
  EXPECT_FALSE(request.Option(5, 1).complexVariance);
}

// ReadAlpha always delivers a level: unreadable text gives 0.05 with corrected set, so the caller
// can tell the user. ReadKWaller has no such fallback and returns nothing instead.
TEST(SourceOptions, SignificanceLevelAndK) {
  // Compared exactly with a long double literal. Where Extended is wider than double, a value read
  // by way of double would fail here.
  EXPECT_EQ(ReadAlpha("0.01").value, 0.01L);
  EXPECT_FALSE(ReadAlpha(" 0.1 ").corrected);
  // A Portuguese user types a decimal comma: it is the same level, not an error
  // silently "corrected" to 0.05.
  EXPECT_EQ(ReadAlpha("0,01").value, 0.01L);
  EXPECT_FALSE(ReadAlpha("0,01").corrected);
  EXPECT_EQ(ParseTypedNumber("-1,5"), std::optional<Extended>(-1.5L));
  // A comma is read as a decimal point, so a text with two separators, such as "1.000,5", is no
  // number; thousands separators are not understood.
  for (const char* bad : {"", "abc", "5%", "0,0,1", "1.000,5"}) {
    SCOPED_TRACE(bad);
    const AlphaReading r = ReadAlpha(bad);
    EXPECT_TRUE(r.corrected);
    EXPECT_EQ(r.value, 0.05L);
  }
  // No range check on alpha.
  EXPECT_EQ(ReadAlpha("2").value, 2.0L);

  // K must be greater than 1, so 1 itself is refused as well as 0.5.
  EXPECT_FALSE(ReadKWaller("1", '.'));
  EXPECT_FALSE(ReadKWaller("0.5", '.'));
  EXPECT_FALSE(ReadKWaller("cem", '.'));
  EXPECT_EQ(ReadKWaller("100", '.'), std::optional<Extended>(100));
  EXPECT_EQ(ReadKWaller("150,5", ','), std::optional<Extended>(150.5L));
  // Point and comma are both accepted whichever separator is passed, so a number typed the other
  // way is not lost.
  EXPECT_EQ(ReadKWaller("150.5", ','), std::optional<Extended>(150.5L));
  EXPECT_EQ(ReadKWaller("150,5", '.'), std::optional<Extended>(150.5L));
}

// The two orders choose among the error terms, so they must differ and lie between 1 and
// errorCount. The last case accepts order 3 because errorCount is 3 there, and shows that b may be
// negative, while k must not be 0.
TEST(SourceOptions, ComplexVarianceEntries) {
  struct Case {
    const char *a, *b, *bb, *k;
    int errorCount;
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
    EXPECT_EQ(ValidateComplexVariance(c.a, c.b, c.bb, c.k, c.errorCount).has_value(), c.ok);
  }
  // Rounded to whole numbers, halves to even.
  const auto o = ValidateComplexVariance("1.4", "2.5", "2.5", "3.5", 2);
  // The range is checked after rounding: 2.5 becomes 2 and fits the two error terms. Rounding
  // halves up would give 3 and refuse the entry.
  ASSERT_TRUE(o);
  EXPECT_EQ(o->errorA, 1);
  EXPECT_EQ(o->errorB, 2);
  EXPECT_EQ(o->b, 2);
  EXPECT_EQ(o->k, 4);
}

// Names are matched with their case, so "Tukey" is unknown. "none" is a known name with the code
// kNoTest, which is not the same as the empty result for an unknown name.
TEST(SourceOptions, TestNames) {
  EXPECT_EQ(TestCodeOfName("tukey"), std::optional<TestCode>(kTukey));
  EXPECT_EQ(TestCodeOfName("waller-duncan"), std::optional<TestCode>(kWallerDuncan));
  EXPECT_EQ(TestCodeOfName("scott-knott"), std::optional<TestCode>(kScottKnott));
  EXPECT_EQ(TestCodeOfName("none"), std::optional<TestCode>(kNoTest));
  EXPECT_FALSE(TestCodeOfName("Tukey"));
}

// A variable cannot be both response and source, and that covers names found only in an "erro="
// line or on either side of a nested term. The last argument tells that the column is not numeric.
// An empty message means accepted.
TEST(ResponseChoice, Refusals) {
  AnovaDialogState state = ClosedModel({"trat", "erro=bloco*trat", "B(A)"});
  AnovaRequest& request = state.request;
  OpenResponseChoice(request);
  EXPECT_EQ(ChooseResponse(request, "bloco", false), kUsedAsSourceMessage);
  EXPECT_EQ(ChooseResponse(request, "A", false), kUsedAsSourceMessage);
  EXPECT_EQ(ChooseResponse(request, "B", false), kUsedAsSourceMessage);
  EXPECT_EQ(ChooseResponse(request, "nome", true), kNotNumericMessage);
  EXPECT_EQ(ChooseResponse(request, "PH2", false), "");
  // PH occurs inside the chosen PH2.
  EXPECT_EQ(ChooseResponse(request, "PH", false), kAlreadyChosenMessage);
  EXPECT_EQ(ChooseResponse(request, "PH2", false), kAlreadyChosenMessage);
  // Only the accepted choice was stored; the refused ones left nothing behind.
  ASSERT_EQ(request.responses.size(), 1u);
  EXPECT_EQ(request.responses[0].name, "PH2");
  EXPECT_TRUE(request.responses[0].transformations.empty());
  // Responses are removed by position from 0, while the transformation calls number them from 1.
  RemoveResponse(request, 0);
  EXPECT_TRUE(request.responses.empty());
}

// No returns to the dialog with nothing changed. Agreeing ends it, and the analysis counts as
// abandoned because there is nothing to analyse.
TEST(ResponseChoice, FinishingWithoutAResponse) {
  AnovaDialogState state = ClosedModel({"trat"});
  OpenResponseChoice(state.request);
  ScriptedPrompter p;
  p.Push("no");
  EXPECT_FALSE(FinishResponses(state, p));
  EXPECT_FALSE(state.abandoned);
  EXPECT_EQ(p.Messages().back().text, kNoResponseQuestion);
  EXPECT_TRUE(FinishResponses(state, p));
  EXPECT_TRUE(state.abandoned);
  EXPECT_EQ(state.status, 10);
}

// Transformation slots follow the same pattern as the test options, with numbers from 1 and 0 for
// a refusal, but a response holds five of them. BeginTransformSlot must come before the store,
// which fills the slot it gave.
TEST(ResponseChoice, TransformationSlots) {
  AnovaDialogState state = ClosedModel({"trat"});
  AnovaRequest& request = state.request;
  OpenResponseChoice(request);
  ChooseResponse(request, "PH", false);
  OpenTransformations(request);
  std::string message;
  for (int t = 1; t <= 5; ++t) {
    EXPECT_EQ(BeginTransformSlot(request, 1, &message), t);
    StoreTransformSlot(request, 1, t, static_cast<std::uint8_t>(t));
  }
  EXPECT_EQ(BeginTransformSlot(request, 1, &message), 0);
  EXPECT_EQ(message, "Limite de opções para essa FV foi ultrapassado!");
  // The untransformed response is always analysed first; the five chosen follow
  // in the order chosen, the last being Ln.
  const auto& codes = request.responses[0].transformations;
  // The codes 1 to 5 stored by the loop are these named constants in the same order. The
  // untransformed analysis takes no slot, so kNoTransform is not in the list.
  EXPECT_EQ(codes, (std::vector<std::uint8_t>{kSqrt, kSqrtHalf, kSqrtOne, kLog10, kLn}));

  OpenTransformations(request);
  EXPECT_TRUE(codes.empty());
  // A null message pointer is allowed for a caller that does not need the text.
  EXPECT_EQ(BeginTransformSlot(request, 1, nullptr), 1);
  StoreTransformSlot(request, 1, 1, 0);  // "Nenhuma" gives the slot back
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(BeginTransformSlot(request, 1, nullptr), 1);
  ReleaseTransformSlot(request, 1);  // the close box gives it back too
  EXPECT_TRUE(codes.empty());
}

// The cases sit on the edge of each domain: Y + 0.5 may be 0 under the root, so -0.5 gives 0 and
// -0.51 gives no value, while the logarithms refuse 0 already. A code outside the list, here 9,
// returns the value unchanged.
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
    // Must stop the test on a mismatch, since the comparison below reads the expected value
    // whenever a result exists.
    ASSERT_EQ(y.has_value(), c.y.has_value());
    if (y) {
      // Both sides are rounded to double first. Near 2 or 3 doubles lie about 4e-16 apart, so this
      // tolerance asks for equality there and leaves room only around 0.
      EXPECT_NEAR(static_cast<double>(*y), static_cast<double>(*c.y), 1e-18);
    }
  }
  // These names are report text and are compared character by character, so a change of spacing or
  // accents in them counts as a change of the report.
  EXPECT_EQ(TransformationReportName(0), "Variável sem transformação ( Y )");
  EXPECT_EQ(TransformationReportName(2), "Raiz quadrada de Y + 0.5 - SQRT ( Y + 0.5 )");
  EXPECT_EQ(TransformationReportName(4), "Logarítmo base 10 de Y  - Log10 ( Y )");
  EXPECT_EQ(TransformationReportName(5), "Logarítmo neperiano de Y  - Ln( Y )");
  EXPECT_EQ(TransformationCaption(3), "( X + 1 )^0.5");
  EXPECT_EQ(TransformationCaption(4), "Log( X)");
}

}  // namespace
}  // namespace ondrel::anova
