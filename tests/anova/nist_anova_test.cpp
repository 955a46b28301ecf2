// Accuracy on the NIST StRD one-way ANOVA datasets (tests/data/reference/nist/anova):
// the engine's between and within rows against the certified values, and, where
// the stored doubles cannot hold the data (SmLs07-09, 13 constant leading digits),
// against the exact sums of squares of the doubles, computed here in exact integer
// arithmetic (Boost.Multiprecision).
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "anova_test_support.h"

namespace ondrel::anova {
namespace {

using boost::multiprecision::cpp_int;
using boost::multiprecision::cpp_rational;

struct Certified {
  int df = 0;
  double ss = 0, ms = 0, f = 0;
};

struct Dataset {
  Certified between, within;
  std::vector<double> group, y;
};

// Certified rows are found by their labels ("Between ...", "Within ..."), not by
// line number (AtmWtAg's block sits one line lower than its header says); data
// start on line 61.
Dataset Load(const std::string& name) {
  std::ifstream in(std::string(ONDREL_REFERENCE) + "/nist/anova/" + name + ".dat");
  EXPECT_TRUE(in) << name;
  Dataset d;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (number < 61 && (first == "Between" || first == "Within")) {
      std::string label;
      words >> label;
      Certified c;
      words >> c.df >> c.ss >> c.ms;
      if (first == "Between") words >> c.f;
      (first == "Between" ? d.between : d.within) = c;
    } else if (number >= 61 && !first.empty()) {
      double y = 0;
      words >> y;
      d.group.push_back(std::stod(first));
      d.y.push_back(y);
    }
  }
  return d;
}

// The double as an exact integer multiple of 2^-kScale.
constexpr int kScale = 120;
cpp_int Scaled(double v) {
  int e = 0;
  const double m = std::frexp(v, &e);  // v = m·2^e, 0.5 <= |m| < 1
  const auto mantissa = static_cast<long long>(std::ldexp(m, 53));
  cpp_int r = mantissa;
  const int shift = e - 53 + kScale;
  EXPECT_GE(shift, 0);
  return r << shift;
}

double ToDouble(const cpp_rational& r) {
  return static_cast<double>(r);
}

struct Exact {
  double between = 0, within = 0;
};

// Σ T²/n − G²/N and Σ y² − Σ T²/n of the doubles as stored, exactly.
Exact ExactSums(const Dataset& d) {
  std::map<double, std::pair<cpp_int, long>> groups;
  cpp_int g = 0, sq = 0;
  for (std::size_t i = 0; i < d.y.size(); ++i) {
    const cpp_int v = Scaled(d.y[i]);
    auto& [t, n] = groups[d.group[i]];
    t += v;
    ++n;
    g += v;
    sq += v * v;
  }
  cpp_rational cells = 0;
  for (const auto& [k, tn] : groups) cells += cpp_rational(tn.first * tn.first, cpp_int(tn.second));
  const cpp_rational unit = cpp_rational(cpp_int(1) << (2 * kScale));
  const cpp_rational between = (cells - cpp_rational(g * g, cpp_int(d.y.size()))) / unit;
  const cpp_rational within = (cpp_rational(sq) - cells) / unit;
  return {ToDouble(between), ToDouble(within)};
}

// Log relative error: the number of correct significant digits.
double Lre(long double computed, double reference) {
  const long double err = std::fabs(computed - reference);
  if (err == 0) return 19;
  return static_cast<double>(-std::log10(err / std::fabs(static_cast<long double>(reference))));
}

AnovaResult Analyse(const Dataset& d) {
  const Table t = testing::MakeTable({{"trat", false, testing::Nums(d.group)}, {"y", false, {}}});
  Table table = t;
  for (std::size_t r = 0; r < d.y.size(); ++r) table.SetNumber(1, r, d.y[r]);
  const AnovaRequest request = testing::MakeRequest(table, {"trat"}, {{"y", {}}});
  ScriptedPrompter p;
  Report report;
  AnovaResult result = RunAnova(request, table, report, p, nullptr, {});
  EXPECT_TRUE(p.Messages().empty());
  EXPECT_FALSE(report.Empty());
  return result;
}

class NistAnova : public ::testing::TestWithParam<const char*> {};

TEST_P(NistAnova, SumsOfSquaresMeanSquaresAndF) {
  const std::string name = GetParam();
  const Dataset d = Load(name);
  ASSERT_GT(d.y.size(), 20u);
  const AnovaResult result = Analyse(d);
  ASSERT_EQ(result.tables.size(), 1u);
  const AnovaRow& b = result.tables[0].Row(1);
  const AnovaRow& w = result.tables[0].Row(2);
  ASSERT_EQ(b.gl, d.between.df);
  ASSERT_EQ(w.gl, d.within.df);

  // SmLs07-09 cannot be held in doubles: their reference is the exact analysis of
  // the stored values, which must come out to 12 significant digits. The others
  // must give the certified values to 9.
  const bool unrepresentable = name == "SmLs07" || name == "SmLs08" || name == "SmLs09";
  Certified rb = d.between, rw = d.within;
  double required = 9;
  if (unrepresentable) {
    const Exact e = ExactSums(d);
    rb.ss = e.between;
    rb.ms = e.between / rb.df;
    rw.ss = e.within;
    rw.ms = e.within / rw.df;
    rb.f = rb.ms / rw.ms;
    required = 12;
  }
  const double lre[] = {Lre(b.sq, rb.ss), Lre(b.qm, rb.ms), Lre(b.f, rb.f), Lre(w.sq, rw.ss),
                        Lre(w.qm, rw.ms)};
  std::cout << "[ LRE      ] " << name << ": SQ entre " << lre[0] << ", QM entre " << lre[1]
            << ", F " << lre[2] << ", SQ dentro " << lre[3] << ", QM dentro " << lre[4] << "\n";
  for (const double l : lre) EXPECT_GE(l, required) << name;

  // The certified values themselves come out of the exact sums of the stored
  // doubles wherever the doubles can hold the data (a check of the reference).
  if (!unrepresentable) {
    const Exact e = ExactSums(d);
    EXPECT_GE(Lre(e.between, d.between.ss), 9) << name;
    EXPECT_GE(Lre(e.within, d.within.ss), 9) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(StRD, NistAnova,
                         ::testing::Values("SiRstv", "SmLs01", "SmLs02", "SmLs03", "SmLs04",
                                           "SmLs05", "SmLs06", "SmLs07", "SmLs08", "SmLs09",
                                           "AtmWtAg"));

// The sets are hard: the textbook T²/n − G²/N in 80 bits loses the within sum of
// SmLs09 altogether, so the assertions above do discriminate.
TEST(NistAnovaDifficulty, NaiveFormulaFailsOnSmLs09) {
  const Dataset d = Load("SmLs09");
  std::map<double, std::pair<long double, long double>> groups;
  long double g = 0, sq = 0;
  for (std::size_t i = 0; i < d.y.size(); ++i) {
    auto& [t, n] = groups[d.group[i]];
    t += d.y[i];
    n += 1;
    g += d.y[i];
    sq += static_cast<long double>(d.y[i]) * d.y[i];
  }
  long double cells = 0;
  for (const auto& [k, tn] : groups) cells += tn.first * tn.first / tn.second;
  const long double naiveWithin = sq - cells;
  EXPECT_LT(Lre(naiveWithin, ExactSums(d).within), 3);
}

}  // namespace
}  // namespace ondrel::anova
