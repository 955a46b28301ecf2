#include <gtest/gtest.h>

#include <atomic>
#include <random>

#include "bootstrap/bootstrap_engine.h"
#include "bootstrap/bootstrap_report.h"
#include "bootstrap/treatment_data.h"
#include "bootstrap_test_support.h"

namespace ondrel::bootstrap {
namespace {

using test::ClassTable;

// Four treatments with moderate differences, so that every probability lies
// strictly between 0 and 1 and a change of stream shows in the report.
Table ModerateTable() {
  std::vector<std::string> names;
  std::vector<double> y;
  std::mt19937_64 gen(11);
  std::normal_distribution<double> noise(0, 1);
  const char* trat[] = {"A", "B", "C", "D"};
  const double shift[] = {0, 0.4, 0.8, 1.6};
  for (int t = 0; t < 4; ++t) {
    for (int r = 0; r < 6; ++r) {
      names.emplace_back(trat[t]);
      y.push_back(10 + shift[t] + noise(gen));
    }
  }
  return ClassTable(names, y);
}

BootstrapRequest RequestFor(Method method, long samples, std::uint64_t seed) {
  BootstrapRequest r;
  r.fileName = "t.fdt";
  r.classColumn = 0;
  r.responseColumns = {1};
  r.method = method;
  r.controlText = "A";
  r.samples = samples;
  r.seed = seed;
  return r;
}

TEST(BootstrapEngineTest, SameSeedGivesTheSameReportWithOneOrTwoThreads) {
  const Table table = ModerateTable();
  for (const Method m : {Method::Control, Method::Tukey, Method::Snk, Method::ScottKnott}) {
    const BootstrapRequest request = RequestFor(m, 999, 20261215);
    RunControl one, two;
    one.threads = 1;
    two.threads = 2;
    const std::string a = WriteBootstrapReport(request, RunBootstrap(table, request, one));
    const std::string b = WriteBootstrapReport(request, RunBootstrap(table, request, two));
    EXPECT_EQ(a, b) << static_cast<int>(m);
    EXPECT_NE(a.find("Semente do gerador aleatório: 20261215\r\n"), std::string::npos);
    // Another seed draws other samples: the probabilities change.
    const BootstrapRequest other = RequestFor(m, 999, 7);
    EXPECT_NE(WriteBootstrapReport(other, RunBootstrap(table, other, two)), b);
  }
}

TEST(BootstrapEngineTest, StronglySeparatedTreatmentHasProbabilitiesNearZero) {
  // Treatment C lies 100 standard deviations above A and B: no sample drawn under
  // the hypothesis of equal treatments comes near such a difference.
  std::vector<std::string> names;
  std::vector<double> y;
  std::mt19937_64 gen(5);
  std::normal_distribution<double> noise(0, 1);
  for (const char* t : {"A", "B", "C"}) {
    for (int r = 0; r < 8; ++r) {
      names.emplace_back(t);
      y.push_back((std::string(t) == "C" ? 100.0 : 0.0) + noise(gen));
    }
  }
  const Table table = ClassTable(names, y);
  const auto control = RunBootstrap(table, RequestFor(Method::Control, 2000, 1));
  ASSERT_EQ(control.responses.size(), 1u);
  const auto& r = control.responses[0];
  EXPECT_LE(r.bootstrapP, 0.001L);
  EXPECT_LE(r.control->corrected[2], 0.001L);  // C against the control A
  EXPECT_LE(r.control->adjusted[2], 0.001L);
  EXPECT_GT(r.control->adjusted[1], 0.05L);  // B against A: no real difference

  const auto tukey = RunBootstrap(table, RequestFor(Method::Tukey, 2000, 1));
  const auto& pairs = *tukey.responses[0].pairs;
  // C is the largest mean (position 2): both its pairs go to zero.
  EXPECT_LE(pairs.corrected[PairIndex(0, 2)], 0.001L);
  EXPECT_LE(pairs.corrected[PairIndex(1, 2)], 0.001L);
  EXPECT_LE(pairs.adjusted[PairIndex(0, 2)], 0.001L);
  EXPECT_LE(pairs.adjusted[PairIndex(1, 2)], 0.001L);
  ASSERT_EQ(pairs.groups.size(), 2u);  // {A, B} and {C}

  const auto sk = RunBootstrap(table, RequestFor(Method::ScottKnott, 2000, 1));
  const auto& tree = *sk.responses[0].scottKnott;
  EXPECT_LE(tree.partitions[0].p, 0.001L);
  EXPECT_EQ(tree.group[2], 2);
  EXPECT_EQ(tree.group[0], tree.group[1]);
}

TEST(BootstrapEngineTest, CancelledRunIsMarkedAndStops) {
  const Table table = ModerateTable();
  std::atomic<bool> cancel{true};
  RunControl control;
  control.cancel = &cancel;
  const BootstrapResult result = RunBootstrap(table, RequestFor(Method::Tukey, 5000, 3), control);
  EXPECT_TRUE(result.cancelled);
  EXPECT_TRUE(result.responses.empty());
}

TEST(BootstrapEngineTest, ProgressReachesTheTotalOfAllResponses) {
  Table table = ModerateTable();
  const std::size_t z = table.AddNumericColumn("z");
  for (std::size_t r = 0; r < table.RecordCount(); ++r)
    table.SetNumber(z, r, table.Number(1, r) * 2);
  BootstrapRequest request = RequestFor(Method::Tukey, 300, 3);
  request.responseColumns = {2, 1};
  long last = 0, total = 0;
  RunControl control;
  control.progress = [&](long done, long all) {
    EXPECT_GE(done, last);
    last = done;
    total = all;
  };
  const BootstrapResult result = RunBootstrap(table, request, control);
  EXPECT_EQ(total, 600);
  EXPECT_EQ(last, 600);
  ASSERT_EQ(result.responses.size(), 2u);
  EXPECT_EQ(result.responses[0].name, "y");  // column order, whatever order was asked
  EXPECT_EQ(result.responses[1].name, "z");
}

TEST(BootstrapEngineTest, ControlMustNameATreatment) {
  const Table table = ModerateTable();
  BootstrapRequest request = RequestFor(Method::Control, 100, 1);
  request.controlText = "E";
  EXPECT_EQ(CheckRequest(table, request),
            "O tratamento controle \"E\" não corresponde a nenhum tratamento.\r"
            "Tratamentos: A, B, C, D");
  request.controlText = "C";
  EXPECT_EQ(CheckRequest(table, request), "");
  EXPECT_EQ(CheckRequest(Table{}, request), kNoTableMessage);
}

TEST(BootstrapEngineTest, NumericClassificationNamesAndControl) {
  Table t;
  t.AddNumericColumn("dose");
  t.AddNumericColumn("y");
  const double dose[] = {2, 2, 0.5, 0.5, 10, 10};
  for (std::size_t r = 0; r < 6; ++r) {
    t.AppendRecord();
    t.SetNumber(0, r, dose[r]);
    t.SetNumber(1, r, static_cast<double>(r));
  }
  const TreatmentList list = ListTreatments(t, 0, 2);
  // Fixed width 16 with 2 decimals, in order of first appearance.
  ASSERT_EQ(list.names.size(), 3u);
  EXPECT_EQ(list.names[0], "            2.00");
  EXPECT_EQ(list.names[1], "            0.50");
  EXPECT_EQ(list.names[2], "           10.00");
  EXPECT_EQ(FindControl(t, 0, list, 2, "0.5"), std::optional<std::size_t>(1));
  EXPECT_EQ(FindControl(t, 0, list, 2, "0,50"), std::optional<std::size_t>(1));
  EXPECT_EQ(FindControl(t, 0, list, 2, "10"), std::optional<std::size_t>(2));
  EXPECT_FALSE(FindControl(t, 0, list, 2, "3").has_value());
  EXPECT_FALSE(FindControl(t, 0, list, 2, "dois").has_value());
}

TEST(BootstrapEngineTest, EmptyCellsAreLeftOutAndCounted) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Rows 3 (empty response) and 4 (empty classification) are left out: A keeps
  // 1 and 3, B keeps 10 and 14.
  const Table t = ClassTable({"A", "A", "B", "A", "", "B"}, {1, 3, 10, nan, 50, 14});
  const TreatmentList list = ListTreatments(t, 0, 6);
  ASSERT_EQ(list.names.size(), 2u);  // no treatment with an empty name
  const GroupedResponse g = GroupResponse(t, 1, list);
  EXPECT_EQ(g.omittedRows, 2u);
  ASSERT_EQ(g.Groups(), 2u);
  EXPECT_EQ(g.count[0], 2u);
  EXPECT_EQ(g.count[1], 2u);
  const OneWay a = AnalyseData(g);
  // By hand: means 2 and 12, grand mean 7; SSE = 2 + 8 = 10, SST = 36+16+9+49 = 110.
  EXPECT_NEAR(static_cast<double>(a.means[0]), 2.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(a.means[1]), 12.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(a.sse), 10.0, 1e-14);
  EXPECT_NEAR(static_cast<double>(a.sst), 110.0, 1e-13);
  EXPECT_NEAR(static_cast<double>(a.sstr), 100.0, 1e-13);
  EXPECT_NEAR(static_cast<double>(a.f), 20.0, 1e-13);  // (100/1) / (10/2)
}

TEST(BootstrapEngineTest, ResponsesThatCannotBeAnalysedAreRefusedOneByOne) {
  // One observation per treatment leaves no error degrees of freedom.
  const Table t = ClassTable({"A", "B", "C"}, {1, 2, 3});
  const auto result = RunBootstrap(t, RequestFor(Method::Tukey, 100, 1));
  ASSERT_EQ(result.responses.size(), 1u);
  EXPECT_NE(result.responses[0].refusal.find("graus de liberdade"), std::string::npos);
  // Identical values within each treatment: nil error variance.
  const Table flat = ClassTable({"A", "A", "B", "B"}, {1, 1, 2, 2});
  const auto r2 = RunBootstrap(flat, RequestFor(Method::Tukey, 100, 1));
  EXPECT_NE(r2.responses[0].refusal.find("variância do erro é nula"), std::string::npos);
}

TEST(BootstrapEngineTest, RunOnCopiedColumnsGivesTheSameReport) {
  Table table = ModerateTable();
  table.AddNumericColumn("vazia");  // not asked for: not copied
  BootstrapRequest request = RequestFor(Method::Snk, 200, 9);
  request.responseColumns = {1, 0};  // the classification is no response of itself
  BootstrapRequest copied = request;
  const Table copy = CopyRunColumns(table, copied);
  EXPECT_EQ(copy.ColumnCount(), 2u);
  EXPECT_EQ(copied.responseColumns.size(), 1u);
  EXPECT_EQ(WriteBootstrapReport(copied, RunBootstrap(copy, copied)),
            WriteBootstrapReport(request, RunBootstrap(table, request)));
}

}  // namespace
}  // namespace ondrel::bootstrap
