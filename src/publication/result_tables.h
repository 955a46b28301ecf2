#pragma once

// The tables of an analysis as a paper prints them, built from the typed result
// (never from the report's text): per analysed variable the analysis-of-variance
// table with its coefficients of variation, and per mean comparison the table of
// means with their groups, the test's minimum difference and the error it used.

#include <string>
#include <vector>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "table/table.h"

namespace ondrel::publication {

struct ResultTable {
  std::string title;  // names the sheet, the CSV section and the HTML caption
  Table table;        // numbers as numbers, texts as texts, empty cells null
  // The places a number is printed with where a file holds text (HTML), row by row
  // and column by column as the report prints that number; -1 for the general text.
  std::vector<int> places;
  int Places(std::size_t column, std::size_t record) const {
    const std::size_t i = record * table.ColumnCount() + column;
    return i < places.size() ? places[i] : -1;
  }
};

// In report order: "ANAVA <variável>" (FV, GL, SQ, QM, Fc, P(F>Fc); the total, the
// CVs, the general mean and the observations below), then per comparison
// "<teste> <fator>" (Tratamento, Média, Grupos, n and, for Dunnett, the difference,
// minimum difference and result against the control; below, the test's level,
// minimum difference or critical value, and the error line), then per option that
// ran contrasts "Contrastes <fator>" (each contrast's weights, estimate, standard
// error, t, its probability, sum of squares and Scheffé's probability), and per
// regression on levels "Regressão <fator>" (each coefficient of the full model with
// its standard error, t and probability, and R²). Groups are lettered as
// request.letters asks; a split's tables say which combination they are.
// Each mean's group labels ("a1 a2", or the letters of `style`) in the report's order
// (ascending means, `m.order`); empty when the test formed no groups.
std::vector<std::string> GroupLabels(const anova::LevelMeans& m, anova::LetterStyle style);

std::vector<ResultTable> AnovaResultTables(const anova::AnovaRequest& request,
                                           const anova::AnovaResult& result, char decimalSeparator);

}  // namespace ondrel::publication
