/*
 * Writes a bootstrap run as a plain text report in Portuguese, with CRLF line ends and fixed-width
 * columns. WriteBootstrapReport starts with the header and, for each response that was not
 * refused, prints the analysis of variance and then the comparison blocks its result carries. The
 * block functions append to one shared string, so their call order is the order on the page.
 * Treatments get codes counted from 1, which a table ties to their names, and later tables print
 * the codes alone. The wording follows request.method while the blocks follow the result, so both
 * must belong to the same run.
 */
#include "bootstrap/bootstrap_report.h"

#include <cmath>

#include "core/number_format.h"
#include "core/report.h"
#include "core/utf8.h"
#include "table/analysed_values.h"

namespace ondrel::bootstrap {
namespace {

const std::string kCrLf = "\r\n";
const std::string D = Dashes(79) + "\r\n";

std::string Fixed(Extended v, int w, int d) {
  return FormatFixed(v, w, d);
}
std::string Int(long long v, int w) {
  return FormatInteger(v, w);
}

// The unanalysed cell of the probability table.
const std::string kNoCell = "             -";

// Prints the part shared by all methods and ends with the title that introduces the comparisons.
// The F row carries the bootstrap probability; the parametric one stands on its own line below the
// table.
void AnalysisOfVariance(std::string& o, const BootstrapRequest& request,
                        const BootstrapResult& result, const ResponseResult& r) {
  const OneWay& a = r.anova;
  o += kCrLf + D + kCrLf;
  o += "Número de reamostragem de bootstrap: " + std::to_string(request.samples) + kCrLf;
  o += "Semente do gerador aleatório: " + std::to_string(request.seed) + kCrLf;
  if (r.omittedRows > 0) {
    o += "Registros omitidos (classificação ou resposta vazia): " + std::to_string(r.omittedRows) +
         kCrLf;
  }
  // These rows are already counted in omittedRows, so the two figures overlap and must not be
  // added together.
  if (r.notFiniteRows > 0) o += NotFiniteLeftOutLine(r.notFiniteRows, r.name);
  o += kCrLf + "Análise de variância via bootstrap" + kCrLf + D + kCrLf;
  o += kCrLf + "FV                   G.L.               S.Q.               Q.M.       F    Pr>F" +
       kCrLf + D;
  // The class name takes 17 columns and a space, matching the padded "Erro" and "Total" labels
  // below; changing one width means changing all three rows and the heading.
  o += utf8::Fit(result.className, 17) + " " + Int(a.dfTreatments, 7) + " " + Fixed(a.sstr, 18, 6) +
       " " + Fixed(a.qmtr, 18, 8) + " " + Fixed(a.f, 7, 3) + " " + Fixed(r.bootstrapP, 7, 4) +
       kCrLf;
  o += "Erro              " + Int(a.dfError, 7) + " " + Fixed(a.sse, 18, 6) + " " +
       Fixed(a.qme, 18, 8) + kCrLf + D;
  o += "Total             " + Int(a.dfTotal, 7) + " " + Fixed(a.sst, 18, 6) + kCrLf + kCrLf + kCrLf;
  o +=
      "Probabilidade paramétrica do teste F assumindo normalidade:  " + Fixed(a.parametricP, 7, 4) +
      kCrLf;
  // A nil general mean has no coefficient of variation; a dash stands in its place.
  const std::string cv = a.grandMean != 0 ? Fixed(100 * std::sqrt(a.qme) / a.grandMean, 10, 4)
                                          : utf8::PadLeft("-", 10);
  // The coefficient of variation is the error's standard deviation as a percentage of the mean: an
  // error mean square of 4 and a mean of 20 give 100 * 2 / 20 = 10.0000.
  o += "Média geral:  " + Fixed(a.grandMean, 19, 10) + "         CV: " + " " + cv + kCrLf;
  o += D + kCrLf + "Resultado das comparações múltiplas via bootstrap" + kCrLf + kCrLf + D + kCrLf;
}

// codeOf[g] is the code (from 1) under which group g is printed.
void TreatmentCodes(std::string& o, const ResponseResult& r, const std::vector<std::size_t>& order,
                    const std::vector<Extended>& means) {
  o += "Comparações múltiplas com probabilidades ajustadas e corrigidas" + kCrLf + D + kCrLf;
  o += "Codificações usadas para os tratamentos e médias observadas" + kCrLf + D + kCrLf;
  o += "  Codific. Nome  ou  número no arquivo                  média" + kCrLf + D;
  // Code p + 1 stands for group order[p], but means is read by position, so the caller must pass
  // means already arranged in that order. With order {2, 0, 1}, code 1 prints names[2] beside
  // means[0].
  for (std::size_t p = 0; p < order.size(); ++p) {
    o += Int(static_cast<long long>(p + 1), 10) + " " + utf8::Fit(r.names[order[p]], 30) + " " +
         Fixed(means[p], 19, 6) + kCrLf;
  }
}

// Prints the lower triangle of pairwise differences with both probabilities. It needs corrected
// and adjusted filled for every pair, so it must not be called when the pairs were left out.
void ProbabilityTable(std::string& o, const AllPairsResult& pr) {
  const std::size_t k = pr.sortedMeans.size();
  o += D + kCrLf + kCrLf + "Valores observados de:" + kCrLf +
       "[X(i)-X(j)]    Pr|[X(i)-X(j)]|>0 corr.  e   Pr|[X(i)-X(j)]|>0 aj." + kCrLf + D + kCrLf;
  // The columns are split into blocks of five to keep the lines short, and each block repeats all
  // k rows. With k = 12 the blocks cover codes 1-5, 6-10 and 11-12.
  for (std::size_t from = 0; from < k; from += 5) {
    const std::size_t to = std::min(k, from + 5);
    o += "Cod. ";
    for (std::size_t c = from; c < to; ++c) o += Int(static_cast<long long>(c + 1), 14) + " ";
    o += kCrLf + D;
    for (std::size_t row = 0; row < k; ++row) {
      // cell is called only for c < row, which is what PairIndex requires of its arguments; the
      // diagonal and the upper triangle get the dash instead.
      auto line = [&](const std::string& lead, auto cell) {
        o += lead;
        for (std::size_t c = from; c < to; ++c) o += (c < row ? cell(c) : kNoCell) + " ";
        o += kCrLf;
      };
      line(Int(static_cast<long long>(row + 1), 4) + " ",
           [&](std::size_t c) { return Fixed(pr.sortedMeans[row] - pr.sortedMeans[c], 14, 6); });
      // The column is the smaller position and so comes first: row 3 and column 1 read entry 3 * 2
      // / 2 + 1 = 4.
      line("P-c  ", [&](std::size_t c) { return Fixed(pr.corrected[PairIndex(c, row)], 14, 6); });
      line("P-a  ", [&](std::size_t c) { return Fixed(pr.adjusted[PairIndex(c, row)], 14, 6); });
      o += kCrLf;
    }
    o += D + kCrLf;
  }
}

void GroupRows(std::string& o, const AllPairsResult& pr) {
  for (std::size_t p = 0; p < pr.sortedMeans.size(); ++p) {
    o += Int(static_cast<long long>(p + 1), 10) + " " + Fixed(pr.sortedMeans[p], 19, 6) + " ";
    for (std::size_t gi = 0; gi < pr.groups.size(); ++gi) {
      const std::string number = std::to_string(gi + 1);
      const MeanGroup& gr = pr.groups[gi];
      // Each group owns a column as wide as its label, and the blanks keep later groups aligned.
      // With groups 0..1 and 1..2, the rows end in "a1  ", "a1a2" and "  a2"; means that share a
      // label are not separated by the test.
      o += (gr.first <= p && p <= gr.last) ? "a" + number : std::string(number.size() + 1, ' ');
    }
    o += kCrLf;
  }
  o += D + kCrLf + kCrLf;
}

void GroupFooter(std::string& o, const BootstrapRequest& request, const ResponseResult& r,
                 const AllPairsResult& pr) {
  o += "Média harmônica:                " + Fixed(r.anova.harmonicCount, 19, 6) + " " + kCrLf;
  o += "Nível nomimal de significância: " + Fixed(request.alpha, 19, 6) + " " + kCrLf + D;
  o += "Obs. Cod.: indica codificação ou nome dos tratamentos veja tabela anterior" + kCrLf + kCrLf;
  o += "      Cod.               média Grupo                         " + kCrLf + D;
  GroupRows(o, pr);
}

// Past the pair limit: the groups as ranges of codes, one line each (the table of
// one column per group would grow with the square of the treatments).
void GroupRanges(std::string& o, const AllPairsResult& pr) {
  o += "     Grupo    Cod. inicial      Cod. final" + kCrLf + D;
  // Positions become codes by adding 1, so a group with first 0 and last 3 is printed as a1, 1, 4.
  for (std::size_t gi = 0; gi < pr.groups.size(); ++gi) {
    o += utf8::PadLeft("a" + std::to_string(gi + 1), 10) + " " +
         Int(static_cast<long long>(pr.groups[gi].first + 1), 15) + " " +
         Int(static_cast<long long>(pr.groups[gi].last + 1), 15) + kCrLf;
  }
  o += D + kCrLf;
}

void LeftOutPairs(std::string& o, const BootstrapRequest& request, const AllPairsResult& pr) {
  // The count grows with the square of k: 201 treatments, the first number past the default limit
  // of 200, already give 201 * 200 / 2 = 20100 pairs.
  const std::size_t k = pr.sortedMeans.size();
  const std::size_t pairs = k * (k - 1) / 2;
  o += "Obs. As comparações entre pares foram omitidas: " + std::to_string(k) +
       " tratamentos dão " + std::to_string(pairs) + " pares," + kCrLf + "     além do limite de " +
       std::to_string(request.pairLevelLimit) +
       " tratamentos (o tempo e a memória crescem com o quadrado" + kCrLf +
       "     do número de tratamentos)." +
       (request.method == Method::Snk
            ? " Os grupos do SNK dependem de todos os pares e também" + kCrLf +
                  "     foram omitidos."
            : " A DMS e os grupos vêm da maior diferença de cada amostra.") +
       kCrLf + "     Para obtê-las: ondrel-batch bootstrap --no-size-limits, ou analise até " +
       std::to_string(request.pairLevelLimit) + kCrLf + "     tratamentos de cada vez." + kCrLf;
}

// Prints the Tukey and SNK forms, which share the code table and the group layout and differ in
// their critical differences. r.pairs must hold a value, since it is dereferenced without a check.
void AllPairs(std::string& o, const BootstrapRequest& request, const ResponseResult& r) {
  const AllPairsResult& pr = *r.pairs;
  TreatmentCodes(o, r, pr.order, pr.sortedMeans);
  // This branch has to return before ProbabilityTable, because the vectors indexed there are empty
  // when the pairs are left out.
  if (pr.pairsLeftOut) {
    o += D + kCrLf;
    LeftOutPairs(o, request, pr);
    o += D + kCrLf;
    // SNK has neither critical differences nor groups in this case, whereas the Tukey form still
    // has its dms and groups to print.
    if (request.method == Method::Snk) return;
    o += "Bootstrap DMS:                  " + Fixed(pr.dms, 19, 6) + " " + kCrLf;
    o += "Média harmônica:                " + Fixed(r.anova.harmonicCount, 19, 6) + " " + kCrLf;
    o += "Nível nomimal de significância: " + Fixed(request.alpha, 19, 6) + " " + kCrLf + D;
    GroupRanges(o, pr);
    return;
  }
  ProbabilityTable(o, pr);
  o += kCrLf + D + kCrLf;
  if (request.method == Method::Snk) {
    o += "Teste de bootstrap análogo ao processo de SNK" + kCrLf + D + kCrLf;
    // SNK has one critical difference for each number of means spanned, from 2 to k, so snkDms
    // must hold k - 1 entries.
    for (std::size_t p = 2; p <= pr.sortedMeans.size(); ++p) {
      o += "Bootstrap DMS:   " + Fixed(pr.snkDms[p - 2], 19, 6) + " " +
           "Número de médias: " + Int(static_cast<long long>(p), 8) + kCrLf;
    }
  } else {
    o += "Bootstrap DMS:                  " + Fixed(pr.dms, 19, 6) + " " + kCrLf;
  }
  GroupFooter(o, request, r, pr);
}

void ControlComparisons(std::string& o, const BootstrapRequest& request, const ResponseResult& r) {
  const ControlResult& cr = *r.control;
  const std::size_t k = r.anova.means.size();
  std::vector<std::size_t> listOrder(k);
  // The identity order gives codes in treatment-list order, not by ascending mean. The control's
  // code is therefore its group number plus 1, and the means can be passed as they stand.
  for (std::size_t i = 0; i < k; ++i) listOrder[i] = i;
  TreatmentCodes(o, r, listOrder, r.anova.means);
  o += D + Int(static_cast<long long>(cr.control + 1), 10) + " " + r.names[cr.control] + ": " +
       " " + "Testemunha - Controle" + kCrLf;
  o += D + kCrLf + kCrLf + "Valores observados de:" + kCrLf +
       "[X(i)-X(testemunha)]   Pr|[X(i)-X(test)]|>0 corr.  e   Pr|[X(i)-X(test)]|>0 aj." + kCrLf +
       D + kCrLf;
  o += "  Cod.         [X(i)-X(k)]            P|X(i)-X(k)|>0           P|X(i)-X(k)|>0  " + kCrLf +
       "              k:testemunha              Corrigido                 Ajustado     " + kCrLf +
       D;
  for (std::size_t i = 0; i < k; ++i) {
    if (i == cr.control) continue;
    // The difference keeps its sign, so a treatment whose mean lies below the control's shows a
    // negative value.
    o += Int(static_cast<long long>(i + 1), 6) + " " +
         Fixed(r.anova.means[i] - r.anova.means[cr.control], 19, 6) + " " +
         Fixed(cr.corrected[i], 23, 6) + " " + Fixed(cr.adjusted[i], 23, 6) + kCrLf;
  }
  o += D;
  o += "Média harmônica:                " + Fixed(r.anova.harmonicCount, 19, 6) + " " + kCrLf;
  o += "Nível nomimal de significância: " + Fixed(request.alpha, 19, 6) + " " + kCrLf;
  o += "DMS ajustada:                   " + Fixed(cr.dms, 19, 6) + " " + kCrLf;
}

void ScottKnott(std::string& o, const BootstrapRequest& request, const ResponseResult& r) {
  const ScottKnottResult& sk = *r.scottKnott;
  o += "Teste de bootstrap análogo ao processo de Scott-Knott" + kCrLf + D;
  o += "Média harmônica do número de repetiçõe: " + Fixed(r.anova.harmonicCount, 19, 6) + " " +
       kCrLf;
  o += "Nível nomimal de significância:         " + Fixed(request.alpha, 19, 6) + " " + kCrLf + D;
  o += "Obs. Codific.: indica codificação ou nome dos tratamentos no arquivo" + kCrLf + kCrLf;
  // Without partitions every group number is 0 and there is no split to summarise, so the note
  // takes the place of both tables.
  if (sk.partitionsLeftOut) {
    o += "Obs. O agrupamento foi omitido: as partições pediriam " +
         std::to_string(sk.resampledValues) + " valores" + kCrLf +
         "     reamostrados (observações de cada partição vezes o número de amostras), além" +
         kCrLf + "     do limite de " + std::to_string(request.maxResampledValues) +
         ". Para obtê-lo: menos amostras (--samples), menos" + kCrLf +
         "     tratamentos, ou ondrel-batch bootstrap --no-size-limits." + kCrLf + D;
    return;
  }
  o += "  Codific. Nome  ou  número no arquivo                  média Grupos             " + kCrLf +
       D;
  // Each position has exactly one group number, so a single label per row is enough; unlike the
  // Tukey and SNK groups, these do not overlap.
  for (std::size_t p = 0; p < sk.order.size(); ++p) {
    o += Int(static_cast<long long>(p + 1), 10) + " " + utf8::Fit(r.names[sk.order[p]], 30) + " " +
         Fixed(sk.sortedMeans[p], 19, 6) + " " + "a" + std::to_string(sk.group[p]) + kCrLf;
  }
  o += D + "Sumário das partições e estatísticas de bootstrap do proc. de SK" + kCrLf +
       "obs. DI, DF, EI e EF indicam os tratamentos do grupo da direita e esquerda," + kCrLf +
       "     primeira letra, e tratamentos (codificação) incial e final, segunda letra!" + kCrLf +
       "     Estatística lambda 0 (veja Scott e Knott, 1974) simbolizada por L0." + kCrLf + D;
  o += "Partição #    DI    DF    EI    EF      Estatística L0             P-valor" + kCrLf + D;
  for (std::size_t n = 0; n < sk.partitions.size(); ++n) {
    const Partition& p = sk.partitions[n];
    // DI and DF bound the first part of the split, EI and EF the second, all as codes. A partition
    // with first 0, firstEnd 1, secondStart 2 and last 4 prints 1, 2, 3 and 5.
    o += Int(static_cast<long long>(n + 1), 10) + " " +
         Int(static_cast<long long>(p.first + 1), 5) + " " +
         Int(static_cast<long long>(p.firstEnd + 1), 5) + " " +
         Int(static_cast<long long>(p.secondStart + 1), 5) + " " +
         Int(static_cast<long long>(p.last + 1), 5) + " " + Fixed(p.l0, 19, 6) + " " +
         Fixed(p.p, 19, 6) + kCrLf;
  }
  o += D;
}

}  // namespace

std::string ReportHeader(const std::string& fileName) {
  return "Procedimentos de comparações múltiplas via bootstrap" + kCrLf + "Brovik - Versão 1.0" +
         kCrLf + kCrLf + kCrLf + " Arquivo:  " + kCrLf + fileName + kCrLf + kCrLf;
}

std::string WriteBootstrapReport(const BootstrapRequest& request, const BootstrapResult& result) {
  std::string o = ReportHeader(request.fileName);
  for (const ResponseResult& r : result.responses) {
    o += " Análise da variável:  " + r.name + kCrLf + kCrLf;
    // A refused response prints only its reason, and the loop goes on, so the functions below can
    // count on a finished analysis.
    if (!r.refusal.empty()) {
      o += r.refusal + kCrLf + kCrLf;
      continue;
    }
    // The switch only chooses the title line; Control has none and goes straight to the analysis
    // of variance.
    switch (request.method) {
      case Method::Tukey:
        o += "Comparações múltiplas bootstrap análogas ao procedimento de Tukey" + kCrLf + kCrLf;
        break;
      case Method::Snk:
        o += "Comparações múltiplas bootstrap análogas ao procedimento SNK" + kCrLf + kCrLf;
        break;
      case Method::ScottKnott:
        o += "Análise de agrupamento de Scott e Knott via bootstrap" + kCrLf + kCrLf;
        break;
      case Method::Control:
        break;
    }
    AnalysisOfVariance(o, request, result, r);
    // The block is chosen by which result is present, not by the method, so each function may
    // dereference its optional.
    if (r.pairs) AllPairs(o, request, r);
    if (r.control) ControlComparisons(o, request, r);
    if (r.scottKnott) ScottKnott(o, request, r);
  }
  return o;
}

}  // namespace ondrel::bootstrap
