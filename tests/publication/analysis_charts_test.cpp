// The charts of an analysis, checked by what they draw: bars, error bars and letters,
// the points of the residuals and of the QQ plot, the boxes' quartiles, the lines of
// an interaction and a regression curve, all worked by hand on small tables. Then
// one picture per kind compared with a stored one, within a tolerance.
#include "publication/analysis_charts.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "charts/chart_render.h"
#include "comparisons/comparisons_test_support.h"
#include "comparisons/regression_terms.h"
#include "core/number_text.h"

namespace ondrel::publication {
namespace {

using namespace comparisons::testing;

// Three treatments of two plots: A 1, 3 (mean 2); B 4, 6 (5); C 8, 10 (9); QM erro 2
// on 3 df, so each mean's standard error is √(2/2) = 1. Tukey (q(3, 3) = 5.910, DMS
// 5.910): A–C differ, A–B and B–C do not: A b, B ab, C a.
struct OneWay {
  Table table = MakeTable(
      {{"trat", true, {"A", "A", "B", "B", "C", "C"}}, {"y", false, Nums({1, 3, 4, 6, 8, 10})}});
  anova::AnovaRequest request;
  AnalysisRun run;
  OneWay() {
    request = MakeRequest(table, {"trat"}, {{"y", {}}});
    AddSlot(request, 1, anova::kTukey, 0.05L);
    request.letters = anova::LetterStyle::kHighestFirst;
    run = Analyse(request, table);
  }
  charts::Chart Chart(ChartKind kind, int line = 1) const {
    std::string reason;
    const auto chart =
        AnalysisChart({kind, line}, request, run.result.tables.at(0), table, ',', reason);
    if (!chart) ADD_FAILURE() << reason;
    return chart.value_or(charts::Chart{});
  }
};

// Two factors of two levels, two plots per cell. Cell means: a1b1 2, a1b2 6, a2b1 3,
// a2b2 11; every cell's deviations are ±1, so QM erro = 8/4 = 2. Tukey within each
// level of B (q(2, 4) = 3.927, DMS 3.927 √(2/2)): under b1, 2 and 3 do not differ;
// under b2, 6 and 11 do.
struct TwoWay {
  Table table = MakeTable({{"A", true, {"a1", "a1", "a1", "a1", "a2", "a2", "a2", "a2"}},
                           {"B", true, {"b1", "b1", "b2", "b2", "b1", "b1", "b2", "b2"}},
                           {"y", false, Nums({1, 3, 5, 7, 2, 4, 10, 12})}});
  anova::AnovaRequest request;
  AnalysisRun run;
  TwoWay() {
    request = MakeRequest(table, {"A", "B", "A*B"}, {{"y", {}}});
    AddSlot(request, 3, anova::kTukey, 0.05L, 1);  // A within each level of B
    request.letters = anova::LetterStyle::kHighestFirst;
    run = Analyse(request, table);
  }
};

TEST(AnalysisCharts, MeansBarsCarryTheMeansTheirStandardErrorsAndLetters) {
  const OneWay w;
  const charts::Chart c = w.Chart(ChartKind::kMeans);
  EXPECT_EQ(c.x.categories, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(c.x.title, "trat");
  EXPECT_EQ(c.y.title, "y");
  EXPECT_TRUE(c.y.includeZero);
  const double means[] = {2, 5, 9};
  const char* letters[] = {"b", "ab", "a"};
  ASSERT_EQ(c.bars.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(c.bars[i].x, static_cast<double>(i));
    EXPECT_NEAR(c.bars[i].value, means[i], 1e-12);
    EXPECT_NEAR(c.bars[i].error, 1, 1e-12);
    EXPECT_EQ(c.bars[i].label, letters[i]);
  }
  ASSERT_FALSE(c.notes.empty());
  EXPECT_EQ(c.notes[0],
            "Médias seguidas pela mesma letra não diferem entre si pelo teste de Tukey a 5%.");
}

TEST(AnalysisCharts, ASplitDrawsOneGroupOfBarsPerCombination) {
  const TwoWay w;
  ASSERT_TRUE(w.run.messages.empty()) << w.run.messages[0];
  std::string reason;
  const auto c = AnalysisChart({ChartKind::kMeans, 3}, w.request, w.run.result.tables.at(0),
                               w.table, ',', reason);
  ASSERT_TRUE(c) << reason;
  EXPECT_EQ(c->x.categories, (std::vector<std::string>{"B = b1", "B = b2"}));
  EXPECT_EQ(c->shadeNames, (std::vector<std::string>{"A = a1", "A = a2"}));
  struct Expected {
    double x, mean;
    int shade;
    const char* letters;
  };
  // Two bars per group, 0.7 wide together: centres 0.175 off the group's.
  const Expected expected[] = {
      {-0.175, 2, 0, "a"}, {0.175, 3, 1, "a"}, {0.825, 6, 0, "b"}, {1.175, 11, 1, "a"}};
  ASSERT_EQ(c->bars.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(c->bars[i].x, expected[i].x, 1e-12) << i;
    EXPECT_NEAR(c->bars[i].value, expected[i].mean, 1e-12) << i;
    EXPECT_NEAR(c->bars[i].error, 1, 1e-12) << i;  // √(2/2)
    EXPECT_EQ(c->bars[i].shade, expected[i].shade) << i;
    EXPECT_EQ(c->bars[i].label, expected[i].letters) << i;
  }
}

TEST(AnalysisCharts, InteractionLinesJoinTheCellMeans) {
  const TwoWay w;
  std::string reason;
  const auto c = AnalysisChart({ChartKind::kInteraction, 3}, w.request, w.run.result.tables.at(0),
                               w.table, ',', reason);
  ASSERT_TRUE(c) << reason;
  EXPECT_EQ(c->x.categories, (std::vector<std::string>{"a1", "a2"}));
  ASSERT_EQ(c->series.size(), 2u);
  EXPECT_EQ(c->series[0].name, "B = b1");
  EXPECT_EQ(c->series[1].name, "B = b2");
  const double cell[2][2] = {{2, 3}, {6, 11}};  // [b][a]
  for (std::size_t b = 0; b < 2; ++b) {
    ASSERT_EQ(c->series[b].points.size(), 2u);
    for (std::size_t a = 0; a < 2; ++a) {
      EXPECT_EQ(c->series[b].points[a].x, static_cast<double>(a));
      EXPECT_NEAR(c->series[b].points[a].y, cell[b][a], 1e-12);
    }
  }
  // A single factor is no interaction.
  EXPECT_FALSE(AnalysisChart({ChartKind::kInteraction, 1}, w.request, w.run.result.tables.at(0),
                             w.table, ',', reason));
  EXPECT_EQ(reason, "o gráfico de interação pede uma interação de dois fatores (A*B); A não é");
}

TEST(AnalysisCharts, ResidualsAndTheirNormalPlot) {
  const OneWay w;
  const charts::Chart r = w.Chart(ChartKind::kResiduals);
  ASSERT_FALSE(r.series.empty());
  const double fitted[] = {2, 2, 5, 5, 9, 9};
  const double residual[] = {-1, 1, -1, 1, -1, 1};
  ASSERT_EQ(r.series[0].points.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(r.series[0].points[i].x, fitted[i], 1e-12);
    EXPECT_NEAR(r.series[0].points[i].y, residual[i], 1e-12);
  }
  EXPECT_EQ(r.referenceY, 0.0);

  // Blom's positions (i − 3/8)/(n + 1/4) against the sorted residuals; the line
  // through the quartiles (−1 and 1, type 7) has slope 2/(2 z_0.75).
  const charts::Chart q = w.Chart(ChartKind::kQq);
  ASSERT_EQ(q.series.size(), 2u);
  const boost::math::normal normal;
  for (std::size_t i = 0; i < 6; ++i) {
    const double p = (static_cast<double>(i + 1) - 0.375) / 6.25;
    EXPECT_NEAR(q.series[0].points[i].x, boost::math::quantile(normal, p), 1e-12);
    EXPECT_EQ(q.series[0].points[i].y, i < 3 ? -1 : 1);
  }
  const auto& line = q.series[1].points;
  ASSERT_EQ(line.size(), 2u);
  const double slope = (line[1].y - line[0].y) / (line[1].x - line[0].x);
  EXPECT_NEAR(slope, 1 / boost::math::quantile(normal, 0.75), 1e-12);
  EXPECT_NEAR(line[0].y + slope * (0 - line[0].x), 0, 1e-12);
}

// With many residuals the QQ plot computes the tails' quantiles each and those
// between on straight lines between knots: every point drawn stays within 1e-3 of
// its Blom quantile (exact in the tails), whatever the thinning kept.
TEST(AnalysisCharts, AQqPlotOfManyResidualsStaysOnItsQuantiles) {
  constexpr int kPerLevel = 15000;
  std::vector<std::string> trat;
  std::vector<double> y;
  std::uint64_t state = 12345;
  for (int level = 0; level < 2; ++level) {
    for (int i = 0; i < kPerLevel; ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      trat.push_back(level == 0 ? "A" : "B");
      y.push_back(10 * level + static_cast<double>(state >> 11) / 9007199254740992.0);
    }
  }
  std::vector<std::string> cells;
  for (const double v : y) cells.push_back(ShortestText(v));  // reads back as the same double
  const Table table = MakeTable({{"trat", true, trat}, {"y", false, cells}});
  const anova::AnovaRequest request = MakeRequest(table, {"trat"}, {{"y", {}}});
  const AnalysisRun run = Analyse(request, table);
  std::string reason;
  const auto c =
      AnalysisChart({ChartKind::kQq, 0}, request, run.result.tables.at(0), table, ',', reason);
  ASSERT_TRUE(c) << reason;
  // The residuals by hand: each value less its level's mean.
  std::vector<double> residuals;
  for (int level = 0; level < 2; ++level) {
    double mean = 0;
    for (int i = 0; i < kPerLevel; ++i) mean += y[static_cast<std::size_t>(level * kPerLevel + i)];
    mean /= kPerLevel;
    for (int i = 0; i < kPerLevel; ++i) {
      residuals.push_back(y[static_cast<std::size_t>(level * kPerLevel + i)] - mean);
    }
  }
  std::sort(residuals.begin(), residuals.end());
  const double n = static_cast<double>(residuals.size());
  const boost::math::normal normal;
  const auto& points = c->series.at(0).points;
  ASSERT_GT(points.size(), 200u);  // after the thinning
  for (const charts::Point& p : points) {
    const auto at = std::lower_bound(residuals.begin(), residuals.end(), p.y - 1e-12);
    ASSERT_NE(at, residuals.end());
    const auto i = static_cast<std::size_t>(at - residuals.begin());
    const double z =
        boost::math::quantile(normal, (static_cast<double>(i) + 1 - 0.375) / (n + 0.25));
    const bool tail = i < 1000 || i + 1000 >= residuals.size();
    EXPECT_NEAR(p.x, z, tail ? 1e-9 : 1e-3) << i;
  }
}

TEST(AnalysisCharts, BoxesHoldQuartilesWhiskersAndOutliers) {
  // D: 1, 2, 3, 4, 100: quartiles 2 and 4 (type 7), median 3; 1.5 × 2 beyond them
  // reaches 7, so 100 stands alone and the upper whisker stops at 4. E: 5, 6.
  const Table table = MakeTable({{"trat", true, {"D", "D", "D", "D", "D", "E", "E"}},
                                 {"y", false, Nums({3, 1, 100, 2, 4, 6, 5})}});
  const anova::AnovaRequest request = MakeRequest(table, {"trat"}, {{"y", {}}});
  const AnalysisRun run = Analyse(request, table);
  std::string reason;
  const auto c =
      AnalysisChart({ChartKind::kBox, 1}, request, run.result.tables.at(0), table, ',', reason);
  ASSERT_TRUE(c) << reason;
  ASSERT_EQ(c->boxes.size(), 2u);
  const charts::Box& d = c->boxes[0];
  EXPECT_EQ(d.lowerQuartile, 2);
  EXPECT_EQ(d.median, 3);
  EXPECT_EQ(d.upperQuartile, 4);
  EXPECT_EQ(d.lowerWhisker, 1);
  EXPECT_EQ(d.upperWhisker, 4);
  EXPECT_EQ(d.outliers, std::vector<double>{100});
  const charts::Box& e = c->boxes[1];
  EXPECT_EQ(e.x, 1);
  EXPECT_DOUBLE_EQ(e.lowerQuartile, 5.25);
  EXPECT_DOUBLE_EQ(e.median, 5.5);
  EXPECT_DOUBLE_EQ(e.upperQuartile, 5.75);
  EXPECT_TRUE(e.outliers.empty());
  EXPECT_EQ(c->notes.back(),
            "Caixas: quartis e mediana; hastes até 1,5 vez a amplitude interquartil; pontos além "
            "delas.");
}

// Doses 0, 1, 2 with means 1, 3, 5 exactly on y = 1 + 2x.
struct Doses {
  Table table = MakeTable({{"dose", false, Nums({0, 0, 1, 1, 2, 2})},
                           {"y", false, Nums({0.9, 1.1, 2.9, 3.1, 4.9, 5.1})}});
  anova::AnovaRequest request;
  AnalysisRun run;
  Doses() {
    request = MakeRequest(table, {"dose"}, {{"y", {}}});
    const int slot = AddSlot(request, 1, anova::kRegression);
    if (!comparisons::StoreRegressionModel(request.Source(1).options[slot - 1], {1})) {
      std::abort();
    }
    run = Analyse(request, table);
  }
};

TEST(AnalysisCharts, RegressionCurveThroughTheFittedModelWithTheMeansAsPoints) {
  const Doses d;
  std::string reason;
  const auto c = AnalysisChart({ChartKind::kRegression, 1}, d.request, d.run.result.tables.at(0),
                               d.table, ',', reason);
  ASSERT_TRUE(c) << reason;
  ASSERT_EQ(c->series.size(), 2u);
  const auto& curve = c->series[0].points;
  ASSERT_EQ(curve.size(), 201u);
  EXPECT_NEAR(curve.front().x, 0, 1e-12);
  EXPECT_NEAR(curve.back().x, 2, 1e-12);
  for (const charts::Point& p : curve) EXPECT_NEAR(p.y, 1 + 2 * p.x, 1e-9);
  const auto& means = c->series[1].points;
  ASSERT_EQ(means.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(means[i].x, static_cast<double>(i), 1e-12);
    EXPECT_NEAR(means[i].y, 1 + 2.0 * static_cast<double>(i), 1e-12);
  }
  ASSERT_FALSE(c->notes.empty());
  EXPECT_EQ(c->notes[0], "y = 1 + 2 X   R² = 100,00 %");
}

TEST(AnalysisCharts, RefusalsSayWhatIsMissing) {
  const TwoWay w;
  struct Case {
    ChartKind kind;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {ChartKind::kMeans, 1,
       "a fonte A não tem teste de médias: escolha um (Tukey, SNK...) para o gráfico de médias"},
      {ChartKind::kRegression, 2,
       "a fonte B não tem regressão nos níveis: escolha os termos para o gráfico de regressão"},
      {ChartKind::kBox, 3, "o gráfico de caixas pede uma fonte de um só fator; A*B não é"},
      {ChartKind::kMeans, 4, "o gráfico pede uma fonte do modelo que não seja linha de erro"},
      {ChartKind::kMeans, 0, "o gráfico pede uma fonte do modelo que não seja linha de erro"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_FALSE(AnalysisChart({c.kind, c.line}, w.request, w.run.result.tables.at(0), w.table, ',',
                               reason));
    EXPECT_EQ(reason, c.reason);
  }
}

TEST(AnalysisCharts, ThinningKeepsOnePointPerCellInOrder) {
  std::vector<charts::Point> points;
  // Ten places 100 apart (80 cells of 800 over 0..1000), each hit 10,000 times.
  for (int i = 0; i < 100000; ++i) points.push_back({100.0 * (i % 10), 0.5});
  points.push_back({1000, 7});
  const auto thin = ThinnedPoints(points, 800);
  ASSERT_EQ(thin.size(), 11u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(thin[static_cast<std::size_t>(i)].x, 100 * i);
  EXPECT_EQ(thin.back().x, 1000);  // the extreme survives
}

// ---- pictures ----

// The share of pixels that differ by more than a quarter of the scale in a channel.
double DifferingShare(const std::string& a, const std::string& b) {
  cairo_surface_t* x = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* y = cairo_image_surface_create_from_png(b.c_str());
  double share = 1;
  if (cairo_surface_status(x) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_status(y) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_width(x) == cairo_image_surface_get_width(y) &&
      cairo_image_surface_get_height(x) == cairo_image_surface_get_height(y)) {
    const int w = cairo_image_surface_get_width(x), h = cairo_image_surface_get_height(x);
    const int sx = cairo_image_surface_get_stride(x), sy = cairo_image_surface_get_stride(y);
    const unsigned char* px = cairo_image_surface_get_data(x);
    const unsigned char* py = cairo_image_surface_get_data(y);
    long differing = 0;
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        for (int k = 0; k < 3; ++k) {
          if (std::abs(px[r * sx + c * 4 + k] - py[r * sy + c * 4 + k]) > 64) {
            ++differing;
            break;
          }
        }
      }
    }
    share = static_cast<double>(differing) / (static_cast<double>(w) * h);
  }
  cairo_surface_destroy(x);
  cairo_surface_destroy(y);
  return share;
}

// Set ONDREL_WRITE_CHART_PICTURES=1 to store the pictures anew after a deliberate
// change of the drawing, and look at each before committing it.
TEST(AnalysisCharts, EachKindLooksAsStored) {
  const OneWay one;
  const TwoWay two;
  const Doses doses;
  struct Picture {
    const char* name;
    charts::Chart chart;
  };
  auto of = [](const auto& fixture, ChartKind kind, int line) {
    std::string reason;
    const auto c = AnalysisChart({kind, line}, fixture.request, fixture.run.result.tables.at(0),
                                 fixture.table, ',', reason);
    if (!c) ADD_FAILURE() << reason;
    return c.value_or(charts::Chart{});
  };
  const Picture pictures[] = {
      {"means", of(one, ChartKind::kMeans, 1)},
      {"means_split", of(two, ChartKind::kMeans, 3)},
      {"interaction", of(two, ChartKind::kInteraction, 3)},
      {"residuals", of(one, ChartKind::kResiduals, 0)},
      {"qq", of(one, ChartKind::kQq, 0)},
      {"box", of(one, ChartKind::kBox, 1)},
      {"regression", of(doses, ChartKind::kRegression, 1)},
  };
  const bool store = std::getenv("ONDREL_WRITE_CHART_PICTURES") != nullptr;
  charts::Page page;
  page.dpi = 100;
  page.decimalSeparator = ',';
  for (const Picture& p : pictures) {
    const std::string stored = std::string(ONDREL_TEST_DATA) + "/charts/" + p.name + ".png";
    const std::string drawn = testing::TempDir() + "chart_" + p.name + ".png";
    std::string error;
    ASSERT_TRUE(charts::WriteChart(store ? stored : drawn, p.chart, page, error)) << error;
    if (store) continue;
    EXPECT_LT(DifferingShare(stored, drawn), 0.005) << p.name << ": compare " << drawn;
    std::filesystem::remove(drawn);
  }
}

}  // namespace
}  // namespace ondrel::publication
