// The checks of the design dialogs, shared with the batch tool.
#include <gtest/gtest.h>

#include "designs/design_request.h"
#include "designs/lattice_plan.h"

namespace ondrel::designs {
namespace {

// Feeds the check functions the raw field texts of the dialogs and compares both results: the
// messages appended to a vector and the request returned, which is empty when the input is
// refused. Texts reduces the messages to plain strings, so a whole list can be compared at once,
// order included. The two results are checked separately because a warning can come with an
// accepted request, and a refusal can come with no message.
std::vector<std::string> Texts(const std::vector<CheckMessage>& m) {
  std::vector<std::string> t;
  for (const auto& x : m) t.push_back(x.text);
  return t;
}

TEST(DesignChecks, BlockCountsGiveEveryMessageThatApplies) {
  struct Case {
    // Field texts in the order CheckBlockCounts takes them: replications, plot factors, subplot
    // factors, first plot.
    const char *nr, *nfp, *nfs, *pn;
    std::vector<std::string> messages;
    bool accepted;
  };
  // Checking goes on after the first problem. With "-1", "0", "9" the replications are not
  // positive, the total 0 + 9 = 9 is above seven and there is no plot factor, so three messages
  // come back in that order.
  const std::vector<Case> cases = {
      {"2", "1", "0", "1", {}, true},
      {"x", "1", "0", "1", {msg::kRepInvalid}, false},
      {"0", "1", "0", "1", {msg::kRepNotPositive}, false},
      {"2", "a", "0", "1", {msg::kFactorCountInvalid}, false},
      {"2", "5", "3", "1", {msg::kFactorTotal}, false},  // eight factors
      {"2", "0", "2", "1", {msg::kNoPlotFactor}, false},
      {"2", "0", "0", "1", {msg::kFactorTotal, msg::kNoPlotFactor}, false},
      {"-1", "0", "9", "1", {msg::kRepNotPositive, msg::kFactorTotal, msg::kNoPlotFactor}, false},
      // A negative subplot count would make 3 + (-1) look like two factors.
      {"2", "3", "-1", "1", {msg::kFactorCountInvalid}, false},
      // An invalid first plot keeps the dialog open without a message.
      {"2", "1", "0", "1.5", {}, false},
      {"2", "1", "0", "99999999999", {}, false},
  };
  for (const auto& c : cases) {
    // The checks append, so each case needs a fresh vector.
    std::vector<CheckMessage> m;
    const auto counts = CheckBlockCounts(c.nr, c.nfp, c.nfs, c.pn, m);
    EXPECT_EQ(Texts(m), c.messages) << c.nr << " " << c.nfp << " " << c.nfs << " " << c.pn;
    EXPECT_EQ(counts.has_value(), c.accepted) << c.nr << " " << c.nfp << " " << c.nfs;
  }
}

TEST(DesignChecks, NegativeFirstPlotBecomesOne) {
  std::vector<CheckMessage> m;
  EXPECT_EQ(CheckBlockCounts("2", "1", "0", "-7", m)->firstPlot, 1);
  // Zero is kept as a first plot; only negative numbers are replaced.
  EXPECT_EQ(CheckBlockCounts("2", "1", "0", "0", m)->firstPlot, 0);
  EXPECT_EQ(CheckBlockCounts(" 3 ", "2", "1", "101", m)->replications, 3);
}

TEST(DesignChecks, FactorConfirmation) {
  std::string message;
  EXPECT_EQ(ConfirmFactor("dose", "3", message)->levels, 3);
  EXPECT_EQ(ConfirmFactor("  dose ", "3", message)->name, "dose");
  EXPECT_FALSE(ConfirmFactor("", "3", message));
  EXPECT_FALSE(ConfirmFactor("dose", "1", message));
  EXPECT_FALSE(ConfirmFactor("dose", "dois", message));
  // A blank name or a bad level count is refused silently. This has to be checked before the loop
  // below, which fills message.
  EXPECT_TRUE(message.empty());
  // The characters *, ( and = have a meaning in model lines such as "erro=Blocos*A", so a factor
  // name can't contain them.
  for (const char* bad : {"2dose", "A*B", "B(A)", "erro=x", "_x"}) {
    EXPECT_FALSE(ConfirmFactor(bad, "2", message)) << bad;
    EXPECT_EQ(message, msg::kFactorNameRule) << bad;
  }
  EXPECT_TRUE(ConfirmFactor("Época", "2", message));
}

TEST(DesignChecks, FactorSetUpperCasesAndRefusesRepeatsClashesAndHugePlans) {
  BlockDesignRequest r;
  r.plotFactors = {{"dose", 2}};
  r.subplotFactors = {{"Dose", 3}};
  // Both names become "DOSE" once upper-cased, so they count as repeated.
  EXPECT_EQ(CheckFactorSet(r), std::optional<std::string>(msg::kRepeatedNames));

  r.subplotFactors = {{"época", 3}};
  EXPECT_EQ(CheckFactorSet(r), std::nullopt);
  EXPECT_EQ(r.plotFactors[0].name, "DOSE");
  EXPECT_EQ(r.subplotFactors[0].name, "éPOCA");  // letters a to z only

  r.layout = BlockLayout::Blocks;
  r.plotFactors = {{"blocos", 2}};
  r.subplotFactors.clear();
  // The clash is with the plan's own "Blocos" column and is found although the case differs.
  ASSERT_TRUE(CheckFactorSet(r));
  r.layout = BlockLayout::Completely;
  EXPECT_EQ(CheckFactorSet(r), std::nullopt);  // no "Blocos" column in a DIC plan

  r.plotFactors = {{"A", 1000}, {"B", 1000}};
  r.replications = 2;
  const auto m = CheckFactorSet(r);
  ASSERT_TRUE(m);
  // 1000 x 1000 x 2 = 2000000 plots. With one replication, below, the plan has exactly 1000000 and
  // passes, so the limit is inclusive.
  EXPECT_EQ(*m, "O plano teria 2000000 parcelas; o limite é 1000000 parcelas");
  r.plotFactors = {{"A", 1000}, {"B", 1000}};
  r.replications = 1;
  EXPECT_EQ(CheckFactorSet(r), std::nullopt);
}

TEST(DesignChecks, LatticeFieldsErrorsAndWarnings) {
  struct Case {
    const char *r, *s, *k, *pn;
    std::vector<std::string> messages;
    bool accepted;
  };
  // Rows run r, s, k, but LatticeReplicationsProblem takes k, s, r: the row "5", "4", "3" pairs
  // with (3, 4, 5). Its result is dereferenced here, so it must report a problem for each size
  // used.
  const std::vector<Case> cases = {
      {"2", "3", "3", "1", {}, true},
      {"2", "3", "2", "1", {msg::kNotSquare}, true},  // a warning alone lets the plan go
      {"2", "3", "1", "1", {msg::kNotSquare, msg::kKTooSmall}, false},
      {"2", "1", "1", "1", {msg::kKTooSmall, msg::kSTooSmall}, false},
      {"4", "3", "3", "1", {}, true},
      {"5", "3", "3", "1", {*LatticeReplicationsProblem(3, 3, 5)}, false},
      {"4", "6", "6", "1", {*LatticeReplicationsProblem(6, 6, 4)}, false},
      {"3", "4", "3", "1", {msg::kNotSquare}, true},
      {"5", "4", "3", "1", {msg::kNotSquare, *LatticeReplicationsProblem(3, 4, 5)}, false},
      {"x", "3", "3", "1", {msg::kRepInvalid}, false},
      {"0", "3", "3", "1", {msg::kRepNotPositive}, false},
      {"2", "", "3", "1", {msg::kLatticeSizeInvalid}, false},
      {"2", "2", "3", "1", {msg::kNotSquare, msg::kKAboveS}, false},
      {"2", "3", "3", "x", {}, false},
      {"1", "1000", "1000", "1", {}, true},  // exactly the limit
  };
  for (const auto& c : cases) {
    std::vector<CheckMessage> m;
    const auto req = CheckLatticeFields(c.r, c.s, c.k, c.pn, m);
    EXPECT_EQ(Texts(m), c.messages) << c.r << " " << c.s << " " << c.k;
    EXPECT_EQ(req.has_value(), c.accepted) << c.r << " " << c.s << " " << c.k;
  }
  std::vector<CheckMessage> m;
  EXPECT_FALSE(CheckLatticeFields("101", "100", "100", "1", m));
  EXPECT_EQ(m.back().text, "O plano teria 1010000 parcelas; o limite é 1000000 parcelas");
  // m still holds the refusal from the call above, so acceptance must not depend on the vector
  // being empty.
  EXPECT_EQ(CheckLatticeFields("2", "3", "3", "-5", m)->firstPlot, 1);
}

}  // namespace
}  // namespace ondrel::designs
