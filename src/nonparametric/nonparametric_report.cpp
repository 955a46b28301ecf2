/*
 * Writes the report of one test as a single string of fixed-width lines ending in "\r\n". Each
 * test's function puts together the header, the rank table, the statistics and the comparison, in
 * that order, and differs mainly in its statistics and in the method text it hands to the
 * comparison. The widths of the tables are spread over titles and rows, so a change to one has to
 * be made in the other.
 */
#include "nonparametric/nonparametric_report.h"

#include <cstddef>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "core/report.h"
#include "core/utf8.h"
#include "table/analysed_values.h"

namespace ondrel::nonparametric {
namespace {

// Built at program start, so a report must not be written from another file's static initialiser,
// which could run before it.
const std::string kD = Dashes(80) + "\r\n";
constexpr std::size_t kLabelWidth = 24;

std::string Line(const std::string& text) {
  return text + "\r\n";
}

// "Name ..........: value" with the value right-aligned to column 54.
std::string Field(const std::string& name, const std::string& value) {
  // The column comes from 36 for the name, 2 for ": " and 16 for the value. Most callers format
  // numbers to 16 already, so the left padding matters for texts such as the pair of degrees of
  // freedom.
  return Line(utf8::PadRight(name, 36) + ": " + utf8::PadLeft(value, 16));
}

std::string Header(const NonparametricRequest& request, const NonparametricResult& result,
                   const char* title) {
  std::string o = "Arquivo analisado:\r\n\r\n" + request.fileName + "\r\n\r\n";
  o += kD + "\r\n Variável analisada: " + result.responseName + "\r\n\r\n";
  o += " Classificação (tratamentos): " + result.className + "\r\n";
  // An empty blockName stands for a run without blocks, here and in the choice of the
  // omitted-records text below.
  if (!result.blockName.empty()) o += "\r\n Blocos: " + result.blockName + "\r\n";
  o += "\r\n" + kD;
  o += Line("Registros usados: " + std::to_string(result.records.used));
  if (result.records.omitted > 0) {
    // The std::string around the choice is needed: two literals of different length decay to
    // pointers, and the count could not be joined to them with +.
    o += Line(std::string(result.blockName.empty()
                              ? "Registros omitidos (classificação ou resposta vazia): "
                              : "Registros omitidos (classificação, bloco ou resposta vazia): ") +
              std::to_string(result.records.omitted));
  }
  if (result.records.notFinite > 0) {
    o += NotFiniteLeftOutLine(result.records.notFinite, result.responseName);
  }
  o += kD + "\r\n\r\n" + title + "\r\n\r\n\r\n";
  return o;
}

// The columns and the spaces between them fill the 80 of the dashed rule: 24 + 1 + 7 + 1 + 14 + 1
// + 15 + 1 + 16.
std::string RankTable(const std::vector<RankedLevel>& levels) {
  std::string o = kD;
  o += Line(utf8::PadRight("Tratamentos", kLabelWidth) + "       n        Mediana" +
            " Soma dos postos Média dos postos");
  o += kD;
  for (const RankedLevel& l : levels) {
    // One decimal is enough for a rank sum, since tied values share the mean of their ranks and
    // every rank is a multiple of one half: values tied for ranks 2 and 3 get 2.5 each.
    o += Line(utf8::Fit(l.name, kLabelWidth) + " " +
              FormatInteger(static_cast<long long>(l.count), 7) + " " +
              FormatFixed(l.median, 14, 6) + " " + FormatFixed(l.rankSum, 15, 1) + " " +
              FormatFixed(l.meanRank, 16, 6));
  }
  o += kD;
  return o;
}

// `whatIsCompared`: "Média dos postos" or "Soma dos postos".
std::string Comparison(const RankComparison& c, const std::vector<RankedLevel>& levels,
                       bool byMeanRank, const std::string& title, const std::string& method,
                       char sep) {
  std::string o = "\r\n\r\n" + kD + Line("   " + title) + kD + "\r\n";
  // The reason takes the place of the method text and the table, so the method a caller passes is
  // dropped here.
  if (!c.made) {
    o += Line(c.omitted) + kD + "\r\n\r\n";
    return o;
  }
  o += method;
  o += "\r\nNMS: " + GeneralNumberText(c.alpha, sep) + "  GL: " + std::to_string(c.df) +
       "  t: " + GeneralNumberText(c.t, sep) + "\r\n";
  // A single value is printed when all pairs share it: rank sums over blocks, equal counts, or
  // just two treatments, which form one pair even with 5 and 10 records. With counts 5, 5 and 10
  // the pairs differ and the range is shown.
  if (c.smallestDifference == c.largestDifference) {
    o += Line("DMS: " + GeneralNumberText(c.smallestDifference, sep));
  } else {
    o += Line("DMS: de " + GeneralNumberText(c.smallestDifference, sep) + " a " +
              GeneralNumberText(c.largestDifference, sep) +
              ",\r\n     conforme o número de registros de cada par");
  }
  o += kD + "\r\n\r\n";
  o += Line(utf8::PadRight("Tratamentos", kLabelWidth) + "       n " +
            (byMeanRank ? "Média dos postos" : " Soma dos postos") + " Resultados do teste");
  o += kD;
  const std::size_t k = c.order.size();
  // Each group is a column; a row shows the label of every group that holds it.
  std::vector<std::vector<char>> holds(k, std::vector<char>(c.groups.size(), 0));
  // The inner lists hold positions in c.order, so holds is indexed by table row and not by level.
  std::vector<std::string> labels(c.groups.size());
  for (std::size_t g = 0; g < c.groups.size(); ++g) {
    labels[g] = "a" + std::to_string(g + 1);
    for (const std::size_t p : c.groups[g]) holds[p][g] = 1;
  }
  // Rows go by ascending compared statistic, unlike the rank table, which keeps level order.
  for (std::size_t p = 0; p < k; ++p) {
    const RankedLevel& l = levels[c.order[p]];
    std::string row = utf8::Fit(l.name, kLabelWidth) + " " +
                      FormatInteger(static_cast<long long>(l.count), 7) + " " +
                      FormatFixed(byMeanRank ? l.meanRank : l.rankSum, 16, 6) + " ";
    for (std::size_t g = 0; g < labels.size(); ++g) {
      // A blank as wide as the label keeps later columns in line, also past "a9", where labels
      // grow to three characters. Groups {0, 1} and {1, 2} give the rows "a1", "a1 a2" and "a2",
      // the last one under its own column.
      row += holds[p][g] != 0 ? labels[g] : std::string(labels[g].size(), ' ');
      row += ' ';
    }
    o += Line(row);
  }
  o += kD;
  o += Line("Tratamentos com um mesmo rótulo não diferem entre si ao nível de\r\nsignificância " +
            GeneralNumberText(c.alpha, sep) + ".");
  o += kD + "\r\n\r\n";
  return o;
}

std::string KruskalWallisReport(const NonparametricRequest& request,
                                const NonparametricResult& result, const KruskalWallisResult& kw) {
  const char sep = request.decimalSeparator;
  std::string o = Header(request, result, "                         TESTE DE KRUSKAL-WALLIS");
  o += RankTable(kw.levels);
  o += Field("H", FormatFixed(kw.h, 16, 6));
  o += Field("Correção para empates (C)", FormatFixed(kw.tieCorrection, 16, 8));
  o += Field("H corrigido para empates (H/C)", FormatFixed(kw.correctedH, 16, 6));
  o += Field("Graus de liberdade", FormatInteger(kw.df, 16));
  // Four decimals mean that a p below 0.00005 prints as 0.0000.
  o += Field("P(qui-quadrado > H/C)", FormatFixed(kw.p, 16, 4));
  o += kD;
  // The text states the rank variance and N - k of this run, so that a reader can work out the
  // critical difference of a pair from the counts in the table.
  const std::string method =
      "t de Conover nas médias dos postos, com a variância dos postos corrigida para\r\n"
      "empates: DMS = t * raiz(S2 * (N - 1 - H/C) / (N - k) * (1/ni + 1/nj)),\r\n"
      "com S2 = " +
      GeneralNumberText(kw.rankVariance, sep) + " e N - k = " + std::to_string(kw.comparison.df) +
      "\r\n(Conover, Practical Nonparametric Statistics, 3.ª ed., 1999, seção 5.2).\r\n";
  o += Comparison(kw.comparison, kw.levels, true,
                  "Comparações múltiplas das médias dos postos (Conover)", method, sep);
  return o;
}

std::string FriedmanReport(const NonparametricRequest& request, const NonparametricResult& result,
                           const FriedmanResult& fr) {
  const char sep = request.decimalSeparator;
  std::string o = Header(request, result, "                            TESTE DE FRIEDMAN");
  o += Line("Blocos completos: " + std::to_string(fr.blocks) +
            "   Tratamentos: " + std::to_string(fr.levels.size()));
  o += RankTable(fr.levels);
  o += Field("Fr", FormatFixed(fr.statistic, 16, 6));
  o += Field("Correção para empates (C)", FormatFixed(fr.tieCorrection, 16, 8));
  o += Field("Fr corrigida para empates (Fr/C)", FormatFixed(fr.correctedStatistic, 16, 6));
  o += Field("Graus de liberdade", FormatInteger(fr.df, 16));
  o += Field("P(qui-quadrado > Fr/C)", FormatFixed(fr.p, 16, 4));
  // The F form divides by b (k - 1) - T, which is 0 when all blocks agree. With 4 blocks and 3
  // treatments in the same order, the rank sums are 4, 8 and 12, T is 12 / 48 * 32 = 8, and 4 * 2
  // - 8 leaves nothing to divide by.
  if (fr.f) {
    o += Field("F de Conover", FormatFixed(*fr.f, 16, 6));
    o +=
        Field("Graus de liberdade do F", std::to_string(fr.fDf1) + " e " + std::to_string(fr.fDf2));
    o += Field("P(F > F de Conover)", FormatFixed(fr.fP, 16, 4));
  } else {
    o += Line("F de Conover: não calculável (todos os blocos ordenam os tratamentos igualmente)");
  }
  o += kD;
  const std::string method =
      "t de Conover nas somas dos postos dos blocos:\r\n"
      "DMS = t * raiz(2 * (b * A1 - soma Rj2) / ((b - 1)(k - 1))), com A1 a soma dos\r\n"
      "quadrados dos postos e Rj as somas dos postos dos tratamentos\r\n"
      "(Conover, Practical Nonparametric Statistics, 3.ª ed., 1999, seção 5.8).\r\n";
  // The false selects rank sums in both the column title and the rows, to match the statistic the
  // groups were formed on.
  o += Comparison(fr.comparison, fr.levels, false,
                  "Comparações múltiplas das somas dos postos (Conover)", method, sep);
  return o;
}

}  // namespace

std::string WriteNonparametricReport(const NonparametricRequest& request,
                                     const NonparametricResult& result) {
  if (result.kruskalWallis) return KruskalWallisReport(request, result, *result.kruskalWallis);
  if (result.friedman) return FriedmanReport(request, result, *result.friedman);
  // A refused run has neither test and gives an empty string; the caller shows result.refusal
  // instead.
  return {};
}

}  // namespace ondrel::nonparametric
