// The tables for a paper, from the typed result of a small one-way analysis worked
// by hand, and the files they go to: the workbooks read back with the table
// readers and compared cell by cell, the CSV and HTML texts.
#include "publication/result_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "comparisons/comparisons_test_support.h"
#include "publication/result_files.h"
#include "table/spreadsheet_common.h"
#include "table/table_io.h"

namespace ondrel::publication {
namespace {

using namespace comparisons::testing;

// Three treatments of two plots: A 1, 3 (mean 2); B 4, 6 (5); C 8, 10 (9). By hand:
// SQ trat = 2[(2 − 16/3)² + (5 − 16/3)² + (9 − 16/3)²] = 148/3, QM 74/3; SQ erro = 6 on
// 3 df, QM 2; F = 37/3; CV = 100 √2 / (16/3). Tukey: q(3, 3, 0.95) = 5.9100 (published
// tables), DMS = 5.9100 √(2/2): A–B (3) and B–C (4) do not differ, A–C (7) does.
struct Worked {
  Table table = MakeTable(
      {{"trat", true, {"A", "A", "B", "B", "C", "C"}}, {"y", false, Nums({1, 3, 4, 6, 8, 10})}});
  anova::AnovaRequest request;
  AnalysisRun run;
  explicit Worked(anova::LetterStyle letters) {
    request = MakeRequest(table, {"trat"}, {{"y", {}}});
    AddSlot(request, 1, anova::kTukey, 0.05L);
    request.letters = letters;
    run = Analyse(request, table);
  }
};

// The value of the first column's row labelled `label`, in column `column`.
double ValueOf(const Table& t, const std::string& label, std::size_t column) {
  for (std::size_t r = 0; r < t.RecordCount(); ++r) {
    if (!t.IsNull(0, r) && t.Text(0, r) == label) return t.Number(column, r);
  }
  ADD_FAILURE() << "no row " << label;
  return NAN;
}

TEST(ResultTables, VarianceAndMeansTablesAsWorkedByHand) {
  const Worked w(anova::LetterStyle::kHighestFirst);
  ASSERT_TRUE(w.run.messages.empty()) << w.run.messages[0];
  const auto tables = AnovaResultTables(w.request, w.run.result, ',');
  ASSERT_EQ(tables.size(), 2u);
  const Table& anava = tables[0].table;
  EXPECT_EQ(tables[0].title, "ANAVA y");
  EXPECT_EQ(ValueOf(anava, "trat", 1), 2);
  EXPECT_NEAR(ValueOf(anava, "trat", 2), 148.0 / 3, 1e-12);
  EXPECT_NEAR(ValueOf(anava, "trat", 4), 37.0 / 3, 1e-12);
  EXPECT_NEAR(ValueOf(anava, "erro", 3), 2, 1e-12);
  EXPECT_TRUE(anava.IsNull(4, 1));  // no F on the error line
  EXPECT_NEAR(ValueOf(anava, "Total corrigido", 2), 148.0 / 3 + 6, 1e-12);
  EXPECT_NEAR(ValueOf(anava, "CV (%)", 1), 100 * std::sqrt(2.0) / (16.0 / 3), 1e-10);
  EXPECT_NEAR(ValueOf(anava, "Média geral", 1), 16.0 / 3, 1e-12);
  EXPECT_EQ(ValueOf(anava, "Número de observações", 1), 6);

  const Table& means = tables[1].table;
  EXPECT_EQ(tables[1].title, "Tukey trat");
  // Ascending, as the report lists them; "a" on the highest mean.
  const char* expected[][2] = {{"A", "b"}, {"B", "ab"}, {"C", "a"}};
  for (std::size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(means.Text(0, r), expected[r][0]);
    EXPECT_EQ(means.Text(2, r), expected[r][1]) << r;
    EXPECT_EQ(means.Number(3, r), 2);
  }
  EXPECT_EQ(means.Number(1, 2), 9);
  EXPECT_NEAR(ValueOf(means, "DMS", 1), 5.9100, 5e-4);
  EXPECT_EQ(ValueOf(means, "GL do erro", 1), 3);
  EXPECT_NEAR(ValueOf(means, "QM do erro", 1), 2, 1e-12);
  EXPECT_EQ(means.Text(0, means.RecordCount() - 1),
            "Médias seguidas pela mesma letra não diferem entre si pelo teste de Tukey a 5%.");
  // The report's own labels when they are asked for.
  const Worked numbered(anova::LetterStyle::kNumbered);
  const auto plain = AnovaResultTables(numbered.request, numbered.run.result, ',');
  EXPECT_EQ(plain[1].table.Text(2, 0), "a1");
  EXPECT_EQ(plain[1].table.Text(2, 1), "a1 a2");
  EXPECT_EQ(plain[1].table.Text(2, 2), "a2");
}

// The contrast A − C of the worked trial: Ŷ = 2 − 9 = −7, V = (1 + 1)·QME/r = 2, so the
// standard error is √2, t = −7/√2 and SQ = t²·QME = 49.
TEST(ResultTables, ContrastsAsWorkedByHand) {
  Worked w(anova::LetterStyle::kNumbered);
  w.request = MakeRequest(w.table, {"trat"}, {{"y", {}}});
  const int k = AddSlot(w.request, 1, anova::kContrasts, 0.05L);
  w.request.Option(1, k).contrasts = std::vector<std::vector<std::string>>{{"1", "0", "-1"}};
  w.run = Analyse(w.request, w.table);
  ASSERT_TRUE(w.run.messages.empty()) << w.run.messages[0];
  const auto tables = AnovaResultTables(w.request, w.run.result, ',');
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[1].title, "Contrastes trat");
  const Table& c = tables[1].table;
  ASSERT_EQ(c.RecordCount(), 1u);
  EXPECT_EQ(c.Number(0, 0), 1);
  EXPECT_EQ(c.Text(1, 0), "+1 A -1 C");
  EXPECT_NEAR(c.Number(2, 0), -7, 1e-12);
  EXPECT_NEAR(c.Number(3, 0), std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(c.Number(4, 0), -7 / std::sqrt(2.0), 1e-10);
  EXPECT_NEAR(c.Number(6, 0), 49, 1e-9);
}

// Doses 0, 1, 2 with the worked trial's plots: the line through the means (2, 5, 9)
// has b1 = Σ(x − x̄)(ȳ − ȳ̄)/Σ(x − x̄)² = 7/2 and b0 = 16/3 − 7/2; the variance of a mean is
// QME/r = 1, so the standard error of b1 is √(1/2); R² = b1²·2/Σ(ȳ − ȳ̄)² = 24.5/(74/3).
TEST(ResultTables, RegressionOnLevelsAsWorkedByHand) {
  const Table t = MakeTable(
      {{"dose", false, Nums({0, 0, 1, 1, 2, 2})}, {"y", false, Nums({1, 3, 4, 6, 8, 10})}});
  anova::AnovaRequest request = MakeRequest(t, {"dose"}, {{"y", {}}});
  const int k = AddSlot(request, 1, anova::kRegression, 0.05L);
  request.Option(1, k).regressionTerms = {1};
  const AnalysisRun run = Analyse(request, t);
  ASSERT_TRUE(run.messages.empty()) << run.messages[0];
  const auto tables = AnovaResultTables(request, run.result, ',');
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[1].title, "Regressão dose");
  const Table& r = tables[1].table;
  EXPECT_EQ(r.Text(0, 0), "Intercepto");
  EXPECT_NEAR(r.Number(1, 0), 16.0 / 3 - 3.5, 1e-12);
  EXPECT_NEAR(r.Number(1, 1), 3.5, 1e-12);
  EXPECT_NEAR(r.Number(2, 1), std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(r.Number(3, 1), 3.5 / std::sqrt(0.5), 1e-10);
  EXPECT_NEAR(ValueOf(r, "R² (%)", 1), 100 * 24.5 / (74.0 / 3), 1e-10);
}

class ResultFiles : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("ondrel_result_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    dirs_.push_back(dir);
    return (dir / name).string();
  }
  void TearDown() override {
    for (const auto& d : dirs_) std::filesystem::remove_all(d);
  }

 private:
  std::vector<std::filesystem::path> dirs_;
};

void ExpectSameCells(const Table& read, const Table& written, const std::string& where) {
  ASSERT_EQ(read.ColumnCount(), written.ColumnCount()) << where;
  ASSERT_EQ(read.RecordCount(), written.RecordCount()) << where;
  for (std::size_t c = 0; c < written.ColumnCount(); ++c) {
    EXPECT_EQ(read.Name(c), written.Name(c)) << where;
    for (std::size_t r = 0; r < written.RecordCount(); ++r) {
      ASSERT_EQ(read.IsNull(c, r), written.IsNull(c, r)) << where << " " << c << "," << r;
      if (written.IsNull(c, r)) continue;
      if (written.IsNumeric(c)) {
        ASSERT_TRUE(read.IsNumeric(c)) << where << " " << c;
        const double v = written.Number(c, r);
        EXPECT_NEAR(read.Number(c, r), v, 1e-14 * std::fabs(v)) << where << " " << c << "," << r;
      } else {
        EXPECT_EQ(read.Text(c, r), written.Text(c, r)) << where << " " << c << "," << r;
      }
    }
  }
}

TEST_F(ResultFiles, WorkbooksReadBackCellByCell) {
  const Worked w(anova::LetterStyle::kHighestFirst);
  const auto tables = AnovaResultTables(w.request, w.run.result, ',');
  for (const char* ext : {".xlsx", ".ods"}) {
    const std::string path = Path(std::string("tabelas") + ext);
    WriteResultTables(tables, path, ',');
    for (std::size_t i = 0; i < tables.size(); ++i) {
      SheetChoice sheet;
      sheet.asTyped = tables[i].title;
      ExpectSameCells(LoadTableFile(path, nullptr, sheet), tables[i].table,
                      std::string(ext) + " " + tables[i].title);
    }
  }
}

TEST_F(ResultFiles, CsvAndHtmlTexts) {
  const Worked w(anova::LetterStyle::kHighestFirst);
  const auto tables = AnovaResultTables(w.request, w.run.result, ',');
  const std::string csv = ResultTablesCsv(tables, ',');
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBF"
                      "ANAVA y\r\nFV;GL;SQ;QM;Fc;P(F>Fc)\r\ntrat;2;49,",
                      0),
            0u)
      << csv;
  EXPECT_NE(csv.find("\r\n\r\nTukey trat\r\nTratamento;Média;Grupos;n\r\nA;2;b;2\r\nB;5;ab;2\r\n"),
            std::string::npos)
      << csv;
  const std::string html = ResultTablesHtml(tables, ',');
  EXPECT_NE(html.find("<caption>ANAVA y</caption>"), std::string::npos);
  // The places the report prints: SQ to 6, F to 3, P to 4, the means to 6.
  EXPECT_NE(html.find("<td>trat</td><td class=\"numero\">2</td><td class=\"numero\">49,333333</td>"
                      "<td class=\"numero\">24,666667</td><td class=\"numero\">12,333</td>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<td>B</td><td class=\"numero\">5,000000</td><td>ab</td>"),
            std::string::npos);
  // By extension; another one is refused with the reason.
  WriteResultTables(tables, Path("t.csv"), ',');
  WriteResultTables(tables, Path("t.html"), '.');
  EXPECT_THROW(WriteResultTables(tables, Path("t.docx"), ','), SpreadsheetError);
}

TEST(ResultTables, SheetNamesASpreadsheetAccepts) {
  EXPECT_EQ(WorkbookSheetName("Tukey A*B /2", {}), "Tukey A B  2");
  EXPECT_EQ(WorkbookSheetName("Tukey trat", {"Tukey trat"}), "Tukey trat (2)");
  const std::string longName(40, 'x');
  EXPECT_EQ(WorkbookSheetName(longName, {}), std::string(31, 'x'));
  EXPECT_EQ(WorkbookSheetName(longName, {std::string(31, 'x')}), std::string(27, 'x') + " (2)");
  EXPECT_EQ(WorkbookSheetName("[]", {}), "Tabela");
}

}  // namespace
}  // namespace ondrel::publication
