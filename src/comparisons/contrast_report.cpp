/*
 * Formats the statistics of already computed contrasts as report text with CRLF line ends.
 * ContrastBlock writes the full account of one contrast, ContrastSummaryLine its single table row,
 * and ContrastTable frames the rows the caller has joined together with the error row. Apart from
 * the standard error of a mean, the figures are printed as received.
 */
#include "comparisons/contrast_report.h"

#include <cmath>

#include "core/number_format.h"
#include "core/report.h"
#include "core/utf8.h"

namespace ondrel::comparisons {
namespace {

const std::string kCrLf = "\r\n";
// Built from kCrLf during static initialization, so it must stay below it in this file.
const std::string kD = Dashes(80) + kCrLf;

}  // namespace

std::string ContrastBlock(const ContrastBlockInput& in) {
  const char sep = in.decimalSeparator;
  const ContrastResult& r = in.result;
  std::string s;
  s += kD + "Contraste para a FV " + in.factorName + kCrLf + kD;
  s += "Média harmonica do número de repetições (r): " + GeneralNumberText(in.rh, sep) + kCrLf;
  s += "Erro padrão de cada média dessa FV:  " + GeneralNumberText(std::sqrt(in.qme / in.rh), sep) +
       kCrLf;
  // Appended as given: the text must bring its own line end, or the contrast's number would run on
  // behind it.
  s += in.errorLine;
  s += "CONTRASTE NÚMERO " + std::to_string(in.number) + kCrLf + kD + kCrLf;
  s += kD + "O contraste testado está apresentado a seguir:" + kCrLf + kD;
  s += std::string("Nível dessa Fonte de Variação ") + " " + "  Coeficientes " + kCrLf + kD;
  // The coefficients set the number of rows, so levelLabels must hold at least as many entries.
  // They are printed as typed, not scaled: 1, 1 and -2 appear so, and the note below the list then
  // gives 2 and 2 as the divisors.
  for (std::size_t i = 0; i < in.coefficients.size(); ++i) {
    s += utf8::PadRight(in.levelLabels[i], 30) + " " + FormatFixed(in.coefficients[i], 13, 4) +
         kCrLf;
  }
  s += kD + "Obs. Valores dos coeficientes positivos foram divididos por " + kCrLf;
  s += "     " + GeneralNumberText(r.positiveSum, sep) + " e os negativos por " +
       GeneralNumberText(r.negativeSum, sep) + kCrLf + kD;
  s += "Estimativa       : " + FormatFixed(r.estimate, 19, 8) + kCrLf;
  s += "DMS Scheffé      : " + FormatFixed(r.dmsScheffe, 19, 8) + kCrLf;
  s += std::string(in.inSplit ? "NMS Scheffé      : " : "NMS:             : ") +
       GeneralNumberText(r.alpha, sep) + kCrLf;
  s += "Variância        : " + FormatFixed(r.variance, 19, 8) + kCrLf;
  s += "Erro padrão      : " + FormatFixed(r.standardError, 19, 8) + kCrLf;
  s += "t para H0: Y = 0 : " + FormatFixed(r.t, 19, 3) + kCrLf;
  s += "Pr>|t|           : " + FormatFixed(r.probT, 19, 3) + kCrLf;
  s += "F para H0: Y = 0 : " + FormatFixed(r.f, 19, 3) + kCrLf;
  s += "Pr>F             : " + FormatFixed(r.probF, 19, 3) + kCrLf;
  s += "Pr exata Scheffé : " + FormatFixed(r.probScheffe, 19, 3) + kCrLf;
  s += Dashes(80) + kCrLf + kCrLf + kCrLf + kCrLf;
  return s;
}

// A contrast has one degree of freedom, so its sum of squares is also its mean square and the same
// value fills both columns: an F of 6.25 with an error mean square of 4 prints 25 twice.
std::string ContrastSummaryLine(int number, const ContrastResult& r) {
  return "Contraste    " + FormatInteger(number, 3) + "        " + "1  " +
         FormatFixed(r.sumOfSquares, 17, 6) + " " + FormatFixed(r.sumOfSquares, 17, 6) + " " +
         FormatFixed(r.f, 10, 3) + " " + FormatFixed(r.probF, 6, 4) + kCrLf;
}

std::string ContrastTable(const std::string& summaryLines, const anova::AnovaRow& error) {
  std::string s;
  s += "            TABELA DE ANÁLISE DE VARIÂNCIA DOS CONTRASTES" + kCrLf + kCrLf + kCrLf;
  s += kD;
  s += "FV                     GL                 SQ                QM         Fc  Pr>Fc" + kCrLf;
  s += kD;
  // Each summary line already ends in a line break, so the joined text goes in unchanged.
  s += summaryLines;
  s += "Erro               " + FormatInteger(error.gl, 6) + "  " + FormatFixed(error.sq, 17, 6) +
       " " + FormatFixed(error.qm, 17, 6) + " " + kCrLf;
  s += kD;
  return s;
}

}  // namespace ondrel::comparisons
