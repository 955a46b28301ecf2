/*
 * Builds the tables a paper shows from the typed result of an analysis. For each analysed table,
 * AnovaResultTables emits the variance table, then one means table per comparison, one contrasts
 * table per run of like contrasts and one table per regression. Each of these is filled through a
 * TableBuilder, which keeps the cells and their print places in step and gives the finished table
 * away with Take. Cells that a row does not set are left empty on purpose, where a value has no
 * meaning for that row.
 */
#include "publication/result_tables.h"

#include <algorithm>
#include <utility>

#include "anova/anova_report.h"
#include "comparisons/mean_letters.h"
#include "comparisons/means_report.h"
#include "core/number_format.h"

namespace ondrel::publication {
namespace {

constexpr int kTextLength = 1000;

// A table filled row by row, with the places of each number. No row is left all
// empty: readers of a workbook skip such rows.
class TableBuilder {
 public:
  TableBuilder(std::string title, const std::vector<std::pair<std::string, bool>>& columns) {
    out_.title = std::move(title);
    for (const auto& [name, numeric] : columns) {
      if (numeric) {
        out_.table.AddNumericColumn(name);
      } else {
        out_.table.AddTextColumn(name, kTextLength);
      }
    }
  }

  std::size_t Row() {
    const std::size_t r = out_.table.AppendRecord();
    // The places form one flat array, row by row, that grows with each record and holds -1 until
    // Number sets a cell. With 6 columns, record 2 and column 3 land at 2 * 6 + 3 = 15, the same
    // index that ResultTable::Places computes, so both must change together.
    out_.places.resize(out_.places.size() + out_.table.ColumnCount(), -1);
    return r;
  }
  void Text(std::size_t r, std::size_t c, const std::string& text) {
    out_.table.SetText(c, r, text);
  }
  void Number(std::size_t r, std::size_t c, Extended value, int places) {
    // The value is stored as a double and not rounded to `places`, which only records how many
    // decimals to print.
    out_.table.SetNumber(c, r, static_cast<double>(value));
    out_.places[r * out_.table.ColumnCount() + c] = places;
  }
  // A label in the first column and its value in the second.
  void Line(const std::string& label, Extended value, int places) {
    const std::size_t r = Row();
    Text(r, 0, label);
    Number(r, 1, value, places);
  }
  // Like Line, this writes text into column 0, so it suits tables whose first column is text. The
  // contrasts table starts with a numeric column and uses neither.
  void Note(const std::string& text) { Text(Row(), 0, text); }

  // Moves the table out, so the builder must not be filled any further afterwards.
  ResultTable Take() { return std::move(out_); }

 private:
  ResultTable out_;
};

// "<what> <factor>", and " /<code>" for a combination of a split.
std::string TitleOf(const std::string& what, const std::string& factor, int splitCode) {
  std::string title = what + " " + factor;
  // Code 0 stands for no split, and the title then ends at the factor.
  if (splitCode != 0) title += " /" + std::to_string(splitCode);
  return title;
}

std::string TestName(std::uint8_t code) {
  switch (code) {
    case anova::kTukey:
      return "Tukey";
    case anova::kSnk:
      return "SNK";
    case anova::kBonferroni:
      return "Bonferroni";
    case anova::kLsd:
      return "LSD";
    case anova::kScottKnott:
      return "Scott-Knott";
    case anova::kWallerDuncan:
      return "Waller-Duncan";
    case anova::kDuncan:
      return "Duncan";
    case anova::kScheffe:
      return "Scheffé";
    case anova::kDunnett:
      return "Dunnett";
    default:
      return "Teste";
  }
}

// Sources run from 1 to SourceCount() and are followed by the total, the coefficients of
// variation, the mean and the number of observations. Fc and its probability stay empty on error
// lines and wherever fUndefined is set.
ResultTable VarianceTable(const anova::AnovaRequest& request, const anova::AnovaTable& table) {
  std::string title = "ANAVA " + table.response;
  if (table.transformation != 0) title += " (transf. " + std::to_string(table.transformation) + ")";
  TableBuilder b(
      title,
      {{"FV", false}, {"GL", true}, {"SQ", true}, {"QM", true}, {"Fc", true}, {"P(F>Fc)", true}});
  const int errors = request.ErrorCount();
  // An analysis of covariance that is present but was not fitted counts as absent for the whole
  // table.
  const bool covariance = table.covariance && table.covariance->fitted;
  for (int i = 1; i <= request.SourceCount(); ++i) {
    // The covariate's own line goes in just before the last source: with 5 sources it stands
    // between the fourth and the fifth. It is an extra row, so the source itself is still printed
    // after it.
    if (covariance && i == request.SourceCount()) {
      const anova::AnovaRow& c = table.covariance->regression;
      const std::size_t r = b.Row();
      b.Text(r, 0, table.covariance->covariate);
      b.Number(r, 1, c.gl, 0);
      b.Number(r, 2, c.sq, 6);
      b.Number(r, 3, c.qm, 6);
      if (!c.fUndefined) {
        b.Number(r, 4, c.f, 3);
        b.Number(r, 5, c.prf, 4);
      }
    }
    const anova::AnovaRow& row = table.Row(i);
    const bool error = request.IsErrorAt(i);
    const std::size_t r = b.Row();
    // Error lines carry a number only when the model has several errors, the same condition that
    // numbers the CV lines below; a lone error reads "erro" and its coefficient "CV (%)".
    b.Text(r, 0,
           error ? (errors > 1 ? "erro " + std::to_string(request.ErrorNumberOf(i)) : "erro")
                 : request.Source(i).line);
    b.Number(r, 1, row.gl, 0);
    b.Number(r, 2, row.sq, 6);
    b.Number(r, 3, row.qm, 6);
    if (!error && !row.fUndefined) {
      b.Number(r, 4, row.f, 3);
      b.Number(r, 5, row.prf, 4);
    }
  }
  const std::size_t total = b.Row();
  b.Text(total, 0, "Total corrigido");
  b.Number(total, 1, table.total.gl, 0);
  b.Number(total, 2, table.total.sq, 6);
  for (int n = 1; n <= errors; ++n) {
    b.Line(errors > 1 ? "CV " + std::to_string(n) + " (%)" : "CV (%)",
           anova::CoefficientOfVariation(request, table, n), 2);
  }
  b.Line("Média geral", table.mean, 7);
  b.Line("Número de observações", table.observations, 0);
  if (covariance) {
    const anova::CovarianceAnalysis& c = *table.covariance;
    b.Note("Análise de covariância: cada linha ajustada para " + c.covariate +
           " e para as linhas acima dela");
    // These three values have no fixed number of places, so -1 leaves them to the general format.
    b.Line("Coeficiente de regressão (b)", c.coefficient, -1);
    b.Line("Erro padrão de b", c.standardError, -1);
    b.Line("Médias ajustadas para " + c.covariate, c.covariateMean, -1);
  }
  return b.Take();
}

// The column numbers used below depend on the layout. Dunnett has Tratamento, Média, n, Diferença,
// DMS, Resultado, with n at 2; the other tests have Tratamento, Média, Grupos, n, with n at 3. A
// column added or moved here means changing the indices in the row loop too.
ResultTable MeansTable(const anova::AnovaRequest& request, const anova::LevelMeans& m, char sep) {
  const std::string title = TitleOf(TestName(m.test), m.factor, m.splitCode);
  // m.control serves as an index into m.means below, so a Dunnett result without a control takes
  // the layout with groups instead.
  const bool dunnett = m.test == anova::kDunnett && m.control != anova::LevelMeans::kNoControl;
  std::vector<std::pair<std::string, bool>> columns = {
      {"Tratamento", false}, {"Média", true}, {"n", true}};
  if (dunnett) {
    columns.insert(columns.end(), {{"Diferença", true}, {"DMS", true}, {"Resultado", false}});
  } else {
    columns.insert(columns.begin() + 2, {"Grupos", false});
  }
  if (m.adjusted) {
    // Both layouts keep the mean at index 1, so it can be renamed after the insertions above.
    columns[1].first = "Média ajustada";
    columns.insert(columns.end(), {{"Erro padrão", true}, {"Média observada", true}});
  }
  TableBuilder b(title, columns);
  // The report's order; a result without it (no test ran) keeps the level order.
  std::vector<std::size_t> order = m.order;
  if (order.size() != m.means.size()) {
    order.resize(m.means.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  }
  // Without a full order there are no row positions to label, and one empty string per row keeps
  // labels[p] valid.
  const std::vector<std::string> labels = dunnett || m.order.size() != m.means.size()
                                              ? std::vector<std::string>(order.size())
                                              : GroupLabels(m, request.letters);
  for (std::size_t p = 0; p < order.size(); ++p) {
    // The vectors of m are indexed by level, but labels by row position p; swapping the two would
    // give a mean the letters of another.
    const std::size_t level = order[p];
    const std::size_t r = b.Row();
    b.Text(r, 0, m.labels[level]);
    b.Number(r, 1, m.means[level], comparisons::kMeanDecimals);
    if (dunnett) {
      b.Number(r, 2, static_cast<Extended>(m.counts[level]), 0);
      // The control is not compared with itself, so its difference and DMS cells stay empty.
      if (level == m.control) {
        b.Text(r, 5, "controle");
        continue;
      }
      // The sign is treatment minus control: a mean of 8 against a control of 10 gives -2.
      b.Number(r, 3, m.means[level] - m.means[m.control], comparisons::kMeanDecimals);
      b.Number(r, 4, m.controlDms[level], comparisons::kMeanDecimals);
      b.Text(r, 5, m.differsFromControl[level] ? "*" : "ns");
    } else {
      b.Text(r, 2, labels[p]);
      b.Number(r, 3, static_cast<Extended>(m.counts[level]), 0);
      if (m.adjusted) {
        b.Number(r, 4, m.standardErrors[level], comparisons::kMeanDecimals);
        b.Number(r, 5, m.observedMeans[level], comparisons::kMeanDecimals);
      }
    }
  }
  b.Line("Nível de significância", m.alpha, -1);
  if (m.dms > 0) b.Line("DMS", m.dms, comparisons::kMeanDecimals);
  // The test reads k before lowering it, so a vector of size 5 prints the lines for 4, 3 and 2
  // means, in that order. Entries 0 and 1 are skipped, as a range spans at least two means, and a
  // size of 2 or less prints nothing.
  for (std::size_t k = m.dmsOfRange.size(); k-- > 2;) {
    b.Line("DMS de " + std::to_string(k) + " médias", m.dmsOfRange[k], comparisons::kMeanDecimals);
  }
  if (m.criticalValue > 0) b.Line("Valor crítico", m.criticalValue, 4);
  if (m.adjusted) {
    b.Note("Médias ajustadas (mínimos quadrados); cada par com o erro padrão da sua diferença");
  }
  b.Note("Erro usado: " + m.errorName);
  b.Line("GL do erro", m.errorDf, 0);
  b.Line("QM do erro", m.errorQm, 6);
  // The footnote is about letters, so Dunnett tables, which have no Grupos column, and numbered
  // labels go without it.
  if (!dunnett && request.letters != anova::LetterStyle::kNumbered) {
    b.Note(comparisons::LettersFootnote(m.test, m.alpha, sep));
  }
  return b.Take();
}

// The contrasts of one option (and combination), in the order typed.
ResultTable ContrastsTable(const std::vector<const anova::ContrastEstimate*>& contrasts, char sep) {
  // The list must not be empty, because its first entry gives the factor and split for the title.
  // AnovaResultTables puts at least one contrast in each group it passes.
  const anova::ContrastEstimate& first = *contrasts.front();
  const std::string title = TitleOf("Contrastes", first.factor, first.splitCode);
  TableBuilder b(title, {{"Contraste", true},
                         {"Coeficientes", false},
                         {"Estimativa", true},
                         {"Erro padrão", true},
                         {"t", true},
                         {"Pr>|t|", true},
                         {"SQ", true},
                         {"Pr>F Scheffé", true}});
  for (const anova::ContrastEstimate* c : contrasts) {
    // "1 A − 1 C" reads as the contrast it is; the coefficients in the report's format.
    std::string weights;
    for (std::size_t i = 0; i < c->coefficients.size(); ++i) {
      // Levels with weight 0 take no part in the contrast and are left out of its text. Only
      // positive weights get a sign added here, since the number's own text carries the minus.
      if (c->coefficients[i] == 0) continue;
      if (!weights.empty()) weights += ' ';
      weights += (c->coefficients[i] > 0 ? "+" : "") + GeneralNumberText(c->coefficients[i], sep) +
                 " " + c->labels[i];
    }
    const std::size_t r = b.Row();
    b.Number(r, 0, c->number, 0);
    b.Text(r, 1, weights);
    b.Number(r, 2, c->estimate, comparisons::kMeanDecimals);
    b.Number(r, 3, c->standardError, comparisons::kMeanDecimals);
    b.Number(r, 4, c->t, 4);
    b.Number(r, 5, c->probT, 4);
    b.Number(r, 6, c->sumOfSquares, 6);
    b.Number(r, 7, c->probScheffe, 4);
  }
  return b.Take();
}

ResultTable RegressionTable(const anova::LevelRegressionEstimate& e) {
  const std::string title = TitleOf("Regressão", e.factor, e.splitCode);
  TableBuilder b(title, {{"Termo", false},
                         {"Estimativa", true},
                         {"Erro padrão", true},
                         {"t", true},
                         {"Pr>|t|", true},
                         {"Observação", false}});
  // Stops at the shorter of the estimates and the term names. The other vectors are read at the
  // same index without a check, so they must be at least as long as that.
  for (std::size_t i = 0; i < e.estimate.size() && i < e.terms.size(); ++i) {
    const std::size_t r = b.Row();
    b.Text(r, 0, e.terms[i]);
    if (e.collinear[i]) {
      // The report prints no estimate for a term the others already determine.
      b.Text(r, 5, "colinear");
      continue;
    }
    b.Number(r, 1, e.estimate[i], 8);
    b.Number(r, 2, e.standardError[i], 8);
    b.Number(r, 3, e.t[i], 4);
    b.Number(r, 4, e.probT[i], 4);
  }
  // The value is printed as it comes, without scaling, so e.r2 must already be a percentage.
  b.Line("R² (%)", e.r2, 2);
  return b.Take();
}

}  // namespace

// The result's
// groups hold level positions; over that order they are runs for the tests of one
// minimum difference, and any set for those that compare pair by pair.
std::vector<std::string> GroupLabels(const anova::LevelMeans& m, anova::LetterStyle style) {
  // Groups name levels while the labels follow the rows, so each level is first mapped to its row.
  // With order {2, 0, 1}, the group {0, 2} maps to rows 1 and 0.
  std::vector<std::size_t> positionOf(m.means.size(), 0);
  for (std::size_t p = 0; p < m.order.size(); ++p) positionOf[m.order[p]] = p;
  std::vector<std::vector<std::size_t>> sets;
  for (const auto& members : m.groups) {
    std::vector<std::size_t> set;
    for (const std::size_t level : members) set.push_back(positionOf[level]);
    // Level order need not match row order, so the mapped positions are put in ascending order
    // before they are used as a set.
    std::sort(set.begin(), set.end());
    // Dropping empty groups keeps the numbers below consecutive, since they count the sets and not
    // the original groups.
    if (!set.empty()) sets.push_back(std::move(set));
  }
  if (style != anova::LetterStyle::kNumbered) {
    return comparisons::LettersOfSets(sets, m.order.size(), style);
  }
  std::vector<std::string> out(m.order.size());
  for (std::size_t g = 0; g < sets.size(); ++g) {
    for (const std::size_t p : sets[g]) {
      if (!out[p].empty()) out[p] += ' ';
      out[p] += "a" + std::to_string(g + 1);
    }
  }
  return out;
}

std::vector<ResultTable> AnovaResultTables(const anova::AnovaRequest& asked,
                                           const anova::AnovaResult& result,
                                           char decimalSeparator) {
  // The rows are those of the model analysed: the combined one of a group of
  // experiments.
  const anova::AnovaRequest& request = result.analysedModel ? *result.analysedModel : asked;
  std::vector<ResultTable> out;
  for (const anova::AnovaTable& table : result.tables) {
    out.push_back(VarianceTable(request, table));
    for (const anova::LevelMeans& m : table.comparisons) {
      out.push_back(MeansTable(request, m, decimalSeparator));
    }
    // One table per option (and combination of a split) that ran contrasts.
    for (std::size_t i = 0; i < table.contrasts.size();) {
      std::vector<const anova::ContrastEstimate*> group;
      const anova::ContrastEstimate& first = table.contrasts[i];
      // The inner loop starts at i itself, so each group gets at least one contrast and the outer
      // loop moves on. It joins only neighbours: contrasts of the same line, option and split must
      // stand together in the result, or they would end up in separate tables.
      for (; i < table.contrasts.size(); ++i) {
        const anova::ContrastEstimate& c = table.contrasts[i];
        if (c.line != first.line || c.option != first.option || c.splitCode != first.splitCode) {
          break;
        }
        // The pointers refer to elements of the caller's result, which is not changed while the
        // tables are built.
        group.push_back(&c);
      }
      out.push_back(ContrastsTable(group, decimalSeparator));
    }
    for (const anova::LevelRegressionEstimate& e : table.regressions) {
      out.push_back(RegressionTable(e));
    }
  }
  return out;
}

}  // namespace ondrel::publication
