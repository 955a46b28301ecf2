/*
 * Writes the fixed-width text of one computed analysis-of-variance table; nothing is computed here
 * but the coefficients of variation. TableReport walks the request's sources and the table's rows
 * by the same 1-based number, so the table must hold one row per source of the request passed in.
 * During that walk it gathers the notes on undefined F values and whether a name was cut, and
 * prints both after the totals, since the rows must stay contiguous.
 */
#include "anova/anova_report.h"

#include <cmath>

#include "anova/analysis_of_covariance.h"
#include "anova/anova_messages.h"
#include "anova/error_terms.h"
#include "anova/lattice_analysis.h"
#include "anova/transformations.h"
#include "core/number_format.h"
#include "core/utf8.h"

namespace ondrel::anova {
namespace {

const std::string kDashes(80, '-');

// Fixed notation with 6 decimals serves only from 1e-6 to 1e9. Zero and negative values fall below
// the lower bound and so take the exponent form too.
std::string SqText(Extended v, int width) {
  return (v > 1e9L || v < 1e-6L) ? FormatExponent(v, width) : FormatFixed(v, width, 6);
}

}  // namespace

std::string AnalysedFileHeader(const std::string& fileName) {
  return "Arquivo analisado:\r\n\r\n" + fileName + "\r\n\r\n";
}

Extended CoefficientOfVariation(const AnovaRequest& request, const AnovaTable& table, int n) {
  const int e = request.ErrorLineNumbered(n);
  // ErrorLineNumbered gives 0 for a number with no error line, and Row(0) would index before the
  // first row, hence the test first. With a mean square of 4 and a mean of 20 the result is 100 *
  // 2 / 20 = 10; a negative mean gives a negative coefficient.
  const Extended qm = e == 0 ? Extended{0} : table.Row(e).qm;
  return (qm > 0 && table.mean != 0) ? 100 * std::sqrt(qm) / table.mean : Extended{0};
}

std::string TableReport(const AnovaRequest& request, const AnovaTable& table, char sep) {
  // A covariance result can be present without a fit. Its note is still printed then, but not its
  // row, and the note on sequential sums is kept.
  const bool covariance = table.covariance && table.covariance->fitted;
  std::string out;
  out += kDashes + "\r\n\r\n" + " Variável analisada: " + table.response + "\r\n\r\n" +
         " Opção de transformação: " + TransformationReportName(table.transformation) + "\r\n\r\n" +
         kDashes + "\r\n\r\n\r\n" + std::string(21, ' ') + "TABELA DE ANÁLISE DE VARIÂNCIA" +
         "\r\n\r\n\r\n" + kDashes + "\r\n" + "FV                  " + " " + "  GL" + " " +
         "                SQ" + " " + "               QM" + " " + "       Fc " + "P(F>Fc)" +
         "\r\n" + kDashes + "\r\n";
  const int errors = request.ErrorCount();
  bool cut = false;
  std::string notes;
  for (int i = 1; i <= request.SourceCount(); ++i) {
    const AnovaRow& row = table.Row(i);
    const bool error = request.IsErrorAt(i);
    // The covariate's row goes just above the residual, which is the last source; it has no number
    // of its own, so the numbering of the sources is unchanged.
    if (covariance && i == request.SourceCount()) out += CovariateRowText(*table.covariance);
    std::string name;
    if (error) {
      name = errors > 1 ? "erro " + std::to_string(request.ErrorNumberOf(i)) : "erro  ";
    } else {
      name = request.Source(i).line;
      // Length and cut count characters, not bytes, so an accented letter is not split and the
      // columns stay aligned.
      if (utf8::Length(name) > 20) {
        name = utf8::Left(name, 20);
        cut = true;
      }
    }
    std::string line = utf8::PadRight(name, 20) + " " + FormatInteger(row.gl, 4) + " " +
                       SqText(row.sq, 18) + " " + SqText(row.qm, 17);
    if (!error && row.fUndefined) {
      const AnovaRow& e = table.Row(request.ErrorLineOf(i));
      // The order of the tests picks the cause to report: a source without degrees of freedom is
      // named first, then its error, and 0/0 is what remains.
      if (row.gl <= 0) {
        notes += NoSourceDfNote(name);
      } else if (e.gl <= 0) {
        notes += NoErrorDfNote(name, ErrorTermName(request, i, SourceOption{}));
      } else {
        notes += ZeroOverZeroNote(name);
      }
      line += ' ';
      line += kUndefinedFText;
      line += ' ';
      line += kUndefinedPText;
    } else if (!error) {
      line += ' ';
      line += row.f > 1e7L ? FormatExponent(row.f, 10) : FormatFixed(row.f, 10, 3);
      line += ' ';
      line += FormatFixed(row.prf, 5, 4);
    }
    out += line + "\r\n";
  }
  out += kDashes + "\r\n";
  out += "Total corrigido     " + std::string(" ") + FormatInteger(table.total.gl, 4) + " " +
         (table.total.sq > 1e9L ? FormatExponent(table.total.sq, 18)
                                : FormatFixed(table.total.sq, 18, 6)) +
         "\r\n" + kDashes + "\r\n";
  for (int n = 1; n <= errors; ++n) {
    out += (errors > 1 ? "CV " + std::to_string(n) + " (%) = " : std::string("CV  (%) = ")) +
           FormatFixed(CoefficientOfVariation(request, table, n), 18, 2) + "\r\n";
  }
  out += "Média geral: " + FormatFixed(table.mean, 18, 7) +
         "      Número de observações: " + FormatFixed(table.observations, 12, 0) + "\r\n" +
         kDashes + "\r\n";
  if (table.covariance) out += CovarianceNote(*table.covariance, sep) + kDashes + "\r\n";
  if (table.lattice) out += LatticeNote(*table.lattice, sep) + kDashes + "\r\n";
  if (table.sequentialSums && !covariance) {
    out += (table.unequalCells || table.leftOutRecords > 0 ? UnbalancedNote(table.leftOutRecords)
                                                           : NonOrthogonalNote()) +
           "\r\n";
  }
  if (!notes.empty()) out += notes + kDashes + "\r\n";
  out += "\r\n";
  // One cut name is enough to list every source in full, numbered as in the model, the residual
  // included as "Fim".
  if (cut) {
    out += "Obs. Codificações usadas para as FV do quadro de ANAVA\r\n" + kDashes + "\r\n";
    for (int i = 1; i <= request.SourceCount(); ++i) {
      out += std::to_string(i) + ": " + request.Source(i).line + "\r\n";
    }
    out += kDashes + "\r\n\r\n\r\n\r\n";
  }
  out += "\r\n\r\n\r\n";
  return out;
}

}  // namespace ondrel::anova
