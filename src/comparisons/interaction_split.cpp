/*
 * Splits an interaction: the chosen factor is analysed inside each combination of the line's other
 * factors, with one table row and one post-analysis per combination. RunSplitSlot orders the
 * factors with the split one last, so the cells of a combination lie next to each other and a
 * single pass finds them as runs. For each run it computes the sum of squares, has
 * CompleteSplitRow add F and P, and hands the levels to RunSlot. Rows go straight to the report,
 * while legend, notes and test output are held back until the table is closed. A changed alpha
 * passes from one combination to the next through request.option.
 */
#include "comparisons/interaction_split.h"

#include "anova/anova_messages.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "anova/anova_messages.h"
#include "anova/least_squares_sums.h"
#include "anova/model_language.h"
#include "comparisons/adjusted_comparison.h"
#include "comparisons/level_means.h"
#include "comparisons/mean_tests.h"
#include "comparisons/source_driver.h"
#include "core/errors.h"
#include "core/number_format.h"
#include "core/utf8.h"
#include "numerics/f_distribution.h"

namespace ondrel::comparisons {
namespace {

const std::string kDashes(80, '-');
constexpr std::size_t kLineWidth = 80;

// Lines built from pieces: a piece that would carry the line past 80 characters
// starts a new one (a piece never waits for an empty line).
class WrappedLines {
 public:
  // Width is taken from utf8::Length and not from the byte size, because the accented letters of
  // names take more than one byte. At column 75 a piece of 5 still fits (80), and one of 6 opens a
  // new line. Pieces are never cut, so one longer than 80 overruns its line.
  void Add(const std::string& piece) {
    const std::size_t length = utf8::Length(piece);
    if (column_ > 0 && column_ + length > kLineWidth) {
      text_ += "\r\n";
      column_ = 0;
    }
    text_ += piece;
    column_ += length;
  }
  void EndLine() {
    text_ += "\r\n";
    column_ = 0;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  std::size_t column_ = 0;
};

// Up to 1e9 the fixed form needs at most 10 digits, the separator and 6 decimals, 17 characters,
// which fits the 18 here and just fits the 17 of QmText. Raising the limit would push the columns
// to the right of it out of line.
std::string SqText(Extended v) {
  return v > 1e9L ? FormatExponent(v, 18) : FormatFixed(v, 18, 6);
}
std::string QmText(Extended v) {
  return v > 1e9L ? FormatExponent(v, 17) : FormatFixed(v, 17, 6);
}

// Each title ends in "para o", so the sentence runs on into the "desdobramento de" that
// SplitPostAnalysisOpening adds. A code not listed gives an empty string, and the opening then
// starts at that word.
const char* TitleOfCode(std::uint8_t code) {
  switch (code) {
    case anova::kTukey:
      return "Teste de Tukey para o \r\n";
    case anova::kWallerDuncan:
      return "Teste de Waller-Duncan para o \r\n";
    case anova::kSnk:
      return "Teste de Student-Newman-Keuls para o \r\n";
    case anova::kLsd:
      return "Teste de t de Student (LSD) para o \r\n";
    case anova::kBonferroni:
      return "Teste de t de Student (Bonferroni) para o \r\n";
    case anova::kScottKnott:
      return "Teste de Scott-Knott (1974) para o \r\n";
    case anova::kDuncan:
      return "Teste de Duncan para o \r\n";
    case anova::kScheffe:
      return "Teste de Scheffé para o \r\n";
    case anova::kDunnett:
      return "Teste de Dunnett (bilateral) para o \r\n";
    case anova::kContrasts:
      return "Contraste entre médias para o \r\n";
    case anova::kRegression:
      return "Análise de regressão para o \r\n";
    default:
      return "";
  }
}

}  // namespace

// For A, B, C and position 2 the result is A, C, B. RunSplitSlot depends on the split factor being
// last, both to find the runs of cells and to take the others by index.
std::vector<std::string> SplitFactorOrder(const std::vector<std::string>& names,
                                          int splitPosition) {
  // The test for values below 1 comes before the cast: a negative position turned into size_t
  // would become a huge index.
  if (splitPosition < 1 || static_cast<std::size_t>(splitPosition) > names.size()) {
    throw RuntimeFault("fator a desdobrar inexistente");
  }
  std::vector<std::string> order;
  const auto split = static_cast<std::size_t>(splitPosition - 1);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != split) order.push_back(names[i]);
  }
  order.push_back(names[split]);
  return order;
}

// Needs gl and qm of the row already set; fills f, p and fUndefined. With a row mean square of 12
// and an error of 4, F is 3 and P comes from the upper tail.
void CompleteSplitRow(SplitRow& row, const anova::AnovaRow& error) {
  // Both mean squares 0 (a constant response within the combination and a null
  // error): 0/0 is no evidence at all, as in the main table; and so is an F with no
  // degrees of freedom on either side (a combination with one level of the split
  // factor, an error without degrees of freedom), whose 1e-6 of old read as highly
  // significant.
  if ((error.qm <= 0 && row.qm <= 0) || error.gl < 1 || row.gl < 1) {
    // SplitRowText prints the "undefined" texts in place of these numbers, but f still goes on to
    // the slot's test as sourceF, so it must hold a definite value.
    row.fUndefined = true;
    row.f = 0;
    row.p = 1;
    return;
  }
  // The undefined case has already returned, so an error mean square of 0 here means a positive
  // one in the row. The 1e99 then takes the branch below and never reaches the tail function.
  row.f = error.qm > 0 ? row.qm / error.qm : Extended{1e99L};
  // Beyond 1e15 the upper tail lies below 1e-6 for any degrees of freedom (its
  // largest case, 1 and 1, is 2/π·atan(1/√F) < 2e-8), while the normal
  // approximation loses it to rounding and can return any value: F = 1e99 of an
  // error without mean square came out near 0.13.
  if (row.f > 1e15L) {
    row.p = 1e-6L;
    return;
  }
  // An F of practically 0 has the whole distribution above it, so P is 1 without a call.
  row.p = row.f <= 1e-10L ? Extended{1}
                          : comparisons_copy::FUpperTail(row.gl, error.gl, row.f,
                                                         FTailMethod::kApproximateFromF100);
  // Only results at or below 0 are raised; a small positive P stays as computed.
  if (row.p <= 0) row.p = 1e-6L;
}

std::string SplitHeading(const std::string& splitName, const std::vector<std::string>& otherNames) {
  std::string out = kDashes + "\r\n";
  out += "Análise do desdobramento de " + splitName + " dentro de cada nível de:\r\n\r\n";
  WrappedLines names;
  for (const auto& n : otherNames) names.Add(n + " ");
  names.EndLine();
  out += names.Text();
  out += kDashes + "\r\n\r\n\r\n";
  out += "                     TABELA DE ANÁLISE DE VARIÂNCIA\r\n\r\n";
  out += kDashes + "\r\n";
  // GL, SQ and QM are titled in widths 4, 18 and 17, the same ones SplitRowText and SplitErrorRow
  // give their numbers. Change them together.
  out += "FV                  " + std::string(" ") + "  GL" + " " + "                SQ" + " " +
         "               QM" + " " + "      Fc " + " " + "P(F>Fc)\r\n";
  out += kDashes + "\r\n";
  return out;
}

// The name is cut or padded to 17 columns before the slash, so the codes line up under each other
// whatever the name's length. F goes to exponent form above 1e7, which keeps the 1e99 of a null
// error mean square from printing as a hundred digits.
std::string SplitRowText(const std::string& splitName, const SplitRow& row) {
  std::string out = utf8::PadRight(utf8::Left(splitName, 17), 17) + "/" + std::to_string(row.code);
  for (const std::string& field :
       {FormatInteger(row.gl, 4), SqText(row.sq), QmText(row.qm),
        row.fUndefined ? std::string(anova::kUndefinedFText)
        : row.f > 1e7L ? FormatExponent(row.f, 10)
                       : FormatFixed(row.f, 10, 3),
        row.fUndefined ? std::string(anova::kUndefinedPText) : FormatFixed(row.p, 5, 4)}) {
    out += ' ';
    out += field;
  }
  out += "\r\n";
  return out;
}

// The label takes 19 columns: the 17 of a name, the slash and a code of one digit.
std::string SplitErrorRow(const anova::AnovaRow& error) {
  return utf8::PadRight("Erro    ", 19) + " " + FormatInteger(error.gl, 4) + " " +
         SqText(error.sq) + " " + QmText(error.qm) + "\r\n";
}

std::string SplitLegendHeader(const std::vector<std::string>& otherNames) {
  WrappedLines lines;
  lines.Add("cod. ");
  for (const auto& n : otherNames) lines.Add(n + " ");
  lines.EndLine();
  return "Codificação usada no desdobramento\r\n" + lines.Text();
}

// The values stand in the order of the names in SplitLegendHeader, which is the only key to
// reading them: code 3 with levels 10 and Sul gives "3  = 10 Sul".
std::string SplitLegendLine(int code, const std::vector<std::string>& values) {
  WrappedLines lines;
  lines.Add(std::to_string(code) + "  = ");
  for (const auto& v : values) lines.Add(v + " ");
  lines.EndLine();
  return lines.Text();
}

std::string SplitPostAnalysisOpening(std::uint8_t testCode, const std::string& splitName,
                                     int code) {
  return std::string(TitleOfCode(testCode)) + "desdobramento de " + splitName +
         " dentro da codificação:\r\n " + std::to_string(code) +
         "\r\nObs. Identifique a codificação conforme valores apresentados anteriormente\r\n";
}

// The request is changed as well as read: option.alpha may come out different from how it went in.
void RunSplitSlot(anova::PostAnalysisRequest& request, Report& buffer) {
  const anova::ModelSource& source = request.Source();
  const std::vector<std::string> order =
      SplitFactorOrder(source.distinctNames, request.option.splitFactor);
  // columns follows the same order as the names, so index f means the same factor in columns,
  // others and the cell table, and index splitFactor is the split one.
  std::vector<std::size_t> columns;
  for (const auto& name : order) {
    const long c = request.data.ColumnOfName(name);
    if (c < 0) throw RuntimeFault("fator sem coluna: " + name);
    columns.push_back(static_cast<std::size_t>(c));
  }
  const std::string& splitName = order.back();
  const std::vector<std::string> others(order.begin(), order.end() - 1);
  const std::size_t splitFactor = order.size() - 1;
  const char sep = request.decimalSeparator;
  const anova::AnovaRow error = request.errorTerm;

  Report& report = request.report;
  if (request.leastSquares != nullptr && request.leastSquares->covariate) {
    // The split's rows and tests would need the covariate's adjustment in every
    // combination.
    report.Append(kDashes + "\r\nDesdobramento de " + splitName + " dentro de " + source.line +
                  ": não realizado com covariável.\r\n" + kDashes + "\r\n\r\n");
    // Returns before the heading is written and the buffer cleared, so this notice is all the slot
    // reports.
    return;
  }
  report.Append(SplitHeading(splitName, others));
  // A slot that faulted leaves its text in the buffer; without this it would be printed under the
  // present split.
  buffer.Clear();
  std::string legend = SplitLegendHeader(others);

  const anova::CellTable cells = request.data.Cells(columns, request.response);
  // Unbalanced cells (the table holds sequential sums): each row is the least-squares
  // sum of squares of the split factor inside its combination, adjusted for the model
  // lines that do not hold the split factor.
  std::optional<anova::CellTable> modelCells;
  // Declared after modelCells, and so destroyed before the table it was built from.
  std::unique_ptr<anova::SplitFit> fit;
  if (request.table.sequentialSums) {
    const anova::ModelLayout layout = anova::LayoutOf(request.model, request.data);
    // This table is laid out by the columns of the whole model, unlike cells, which has only the
    // factors of this line.
    modelCells = request.data.Cells(layout.columns, request.response);
    // Turns a data column into its position in the model's layout, the numbering SplitFit is
    // given.
    auto positionOf = [&](std::size_t column) {
      std::size_t p = 0;
      while (p < layout.columns.size() && layout.columns[p] != column) ++p;
      if (p == layout.columns.size()) throw RuntimeFault("fator fora do modelo");
      return p;
    };
    // Hides the outer list of names: inside this block others holds layout positions.
    std::vector<std::size_t> others;
    for (std::size_t f = 0; f < splitFactor; ++f) others.push_back(positionOf(columns[f]));
    fit = std::make_unique<anova::SplitFit>(*modelCells, layout, std::move(others),
                                            positionOf(columns.back()));
  }
  const anova::FactorCoding& splitCoding = request.data.Coding(columns.back());
  // Cells come ordered by the factor list, the split factor last: a combination is
  // a run of cells with the same levels of every other factor.
  auto sameCombination = [&](std::size_t a, std::size_t b) {
    for (std::size_t f = 0; f < splitFactor; ++f) {
      if (cells.LevelCode(a, f) != cells.LevelCode(b, f)) return false;
    }
    return true;
  };
  // Kept for the whole slot. The error's degrees of freedom do not change between combinations, so
  // those with the same number of means and the same alpha share one search.
  StudentizedRangeCache quantiles;
  std::string notes;
  // One note stands for all the rows; the notes per row further down are skipped in this case.
  if (error.gl < 1) notes = anova::NoErrorDfNote("todas as linhas", request.errorName);
  int code = 1;
  std::size_t countBefore = 0;
  // With 2 cells in the first combination and 3 in the second, code 1 covers cells 0 to 1 and code
  // 2 covers 2 to 4. The body moves first to last at its end; the header only advances the code.
  for (std::size_t first = 0; first < cells.CellCount(); ++code) {
    std::size_t last = first + 1;
    while (last < cells.CellCount() && sameCombination(first, last)) ++last;

    std::vector<std::string> values;
    for (std::size_t f = 0; f < splitFactor; ++f) {
      values.push_back(
          request.data.Coding(columns[f]).levels[cells.LevelCode(first, f)].Label(sep));
    }
    legend += SplitLegendLine(code, values);
    std::string within;
    for (std::size_t f = 0; f < splitFactor; ++f) {
      within += (f == 0 ? "" : ", ") + others[f] + " = " + values[f];
    }

    // Σ n_g (ȳ_g − ȳ)², the form of Σ T²/n − T²/n that does not cancel.
    std::size_t count = 0;
    Extended centred = 0;
    // Two cells of 2 observations with centred totals 4 and -4 have means 2 and -2 around a
    // combined mean of 0, so the sum of squares is 2·4 + 2·4 = 16 with 1 degree of freedom.
    for (std::size_t c = first; c < last; ++c) {
      count += cells.Count(c);
      centred += cells.CentredTotal(c);
    }
    const Extended combinationMean = centred / static_cast<Extended>(count);
    SplitRow row;
    row.code = code;
    for (std::size_t c = first; c < last; ++c) {
      const Extended n = static_cast<Extended>(cells.Count(c));
      const Extended d = cells.CentredTotal(c) / n - combinationMean;
      row.sq += n * d * d;
    }
    row.gl = static_cast<int>(last - first) - 1;
    // With sequential sums the adjusted sum and its own degrees of freedom replace both values
    // computed above. The codes must follow the order of the positions given to SplitFit.
    if (fit) {
      std::vector<std::uint32_t> codes;
      for (std::size_t f = 0; f < splitFactor; ++f) codes.push_back(cells.LevelCode(first, f));
      const anova::SourceSums adjusted = fit->Within(codes);
      row.sq = adjusted.sq;
      row.gl = static_cast<int>(adjusted.gl);
    }
    // A combination with a single level has gl = 0; the test avoids the division, and
    // CompleteSplitRow marks the row as undefined.
    row.qm = row.gl >= 1 ? row.sq / row.gl : Extended{0};
    CompleteSplitRow(row, error);
    report.Append(SplitRowText(splitName, row));
    if (row.fUndefined && error.gl >= 1) {
      const std::string name = splitName + "/" + std::to_string(code);
      notes += row.gl < 1 ? anova::NoSourceDfNote(name) : anova::ZeroOverZeroNote(name);
    }

    // Built anew for each combination, so it picks up the alpha the previous one left in
    // request.option. Its report is the buffer, which keeps the test's output out of the table
    // still being written.
    SlotContext ctx{
        .option = request.option,
        .j = request.j,
        .k = request.k,
        .code = request.Code(),
        .sourceLine = source.line,
        .kRatio = request.model.kRatio,
        .letters = request.model.letters,
        .factorName = splitName,
        .factorIsText = request.data.IsTextField(columns.back()),
        .responseName = request.responseName,
        .levels = LevelsOfCells(cells, first, last, splitFactor, splitCoding, countBefore),
        .rh = 0,
        .errorTerm = error,
        .errorName = request.errorName,
        .sourceF = row.f,
        .alpha = request.option.alpha,
        .report = buffer,
        .prompter = request.prompter,
        .decimalSeparator = sep,
        .inSplit = true,
        .splitCode = code,
        .within = within,
        .comparisons = &request.comparisons,
        .contrasts = &request.contrasts,
        .regressions = &request.regressions};
    // Computed from the levels already placed in the context; the 0 given above only holds the
    // place.
    ctx.rh = HarmonicMeanOfCounts(ctx.levels);
    // Each cell is described by pairs of factor position and level: the fixed levels of the other
    // factors, then its own level of the split factor. The lists follow cell order, as ctx.levels
    // does.
    if (request.leastSquares != nullptr) {
      const anova::LeastSquaresFit& ls = *request.leastSquares;
      std::vector<std::pair<std::size_t, std::uint32_t>> fixed;
      for (std::size_t f = 0; f < splitFactor; ++f) {
        fixed.emplace_back(ls.PositionOf(columns[f]), cells.LevelCode(first, f));
      }
      std::vector<std::vector<std::pair<std::size_t, std::uint32_t>>> codes;
      for (std::size_t c = first; c < last; ++c) {
        codes.push_back(fixed);
        codes.back().emplace_back(ls.PositionOf(columns.back()), cells.LevelCode(c, splitFactor));
      }
      ctx.adjusted = AdjustedMeansOf(ls, codes);
    }
    buffer.Append(SplitPostAnalysisOpening(request.Code(), splitName, code));
    // A returned alpha replaces the option's and holds for the combinations that follow.
    if (const auto carried = RunSlot(ctx, &quantiles)) request.option.alpha = *carried;

    // Lets the cumulative counts of the next combination's levels continue from this one's.
    countBefore += count;
    first = last;
  }

  if (!notes.empty()) notes += kDashes + "\r\n";
  // Only now is the table complete: error row, notes and legend close it, and the collected
  // post-analyses, which refer to the legend's codes, come after.
  report.Append(SplitErrorRow(error) + kDashes + "\r\n" + notes + "\r\n" + legend + "\r\n\r\n");
  report.Append(buffer.Text());
  buffer.Clear();
}

}  // namespace ondrel::comparisons
