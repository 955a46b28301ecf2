/*
 * Builds the Portuguese text of the mean-comparison results as strings whose lines end in CR LF;
 * it decides no test and writes to no report. An opening block framed by rules of dashes states
 * the critical differences or the level, and MeansTable then lays out the levels in sorted order
 * with their groups. The error line is made separately and reaches MeansTable as a finished
 * string. Titles serve both as block headings and as the source of names used inside sentences, so
 * their wording matters in two places.
 */
#include "comparisons/means_report.h"

#include <cmath>

#include "anova/anova_request.h"
#include "comparisons/mean_letters.h"
#include "core/number_format.h"
#include "core/utf8.h"

namespace ondrel::comparisons {
namespace {

// The rule carries its own line break, so text appended after it starts on a new line.
const std::string kD = std::string(80, '-') + "\r\n";

// Each title starts with three blanks and ends in " para a FV ", ready for the factor name to be
// appended. ProcedureName cuts the name out by exactly those two marks, so a title added here must
// keep them. Codes without a case get the LSD title.
std::string TitleOf(std::uint8_t code) {
  switch (code) {
    case anova::kTukey:
      return "   Teste Tukey para a FV ";
    case anova::kWallerDuncan:
      return "   Teste Waller-Duncan para a FV ";
    case anova::kBonferroni:
      return "   Teste t (Bonferroni) para a FV ";
    case anova::kScheffe:
      return "   Teste de Scheffé para a FV ";
    case anova::kDunnett:
      return "   Teste de Dunnett (bilateral) para a FV ";
    default:
      return "   Teste t (LSD) para a FV ";
  }
}

}  // namespace

std::string ProcedureName(std::uint8_t code) {
  switch (code) {
    case anova::kSnk:
      return "Teste SNK";
    case anova::kDuncan:
      return "Teste de Duncan";
    case anova::kScottKnott:
      return "Teste Scott-Knott (1974)";
    case anova::kContrasts:
      return "Contrastes";
    case anova::kRegression:
      return "Regressão";
    default: {
      const std::string title = TitleOf(code);  // "   Teste ... para a FV "
      // Skips the three leading blanks and stops before " para a FV ". For Tukey the mark is found
      // at position 14, so 14 - 3 = 11 characters are taken: "Teste Tukey".
      return title.substr(3, title.find(" para a FV ") - 3);
    }
  }
}

std::string TestTitle(std::uint8_t code) {
  return TitleOf(code);
}

std::string MeanDecimalsText(Extended value, char sep) {
  std::string text = FormatFixed(value, 1, kMeanDecimals);
  if (sep != '.') {
    for (char& c : text) {
      if (c == '.') c = sep;
    }
  }
  return text;
}

std::string ErrorUsedLine(const std::string& errorName, const anova::AnovaRow& error, char sep) {
  // The mean square as the analysis-of-variance table prints it (six decimals, the
  // exponent form outside 1e-6..1e9), so the two read alike.
  std::string qm;
  // Zero is excluded first because it is also below 1e-6 and would otherwise take the exponent
  // form. Both limits are strict: exactly 1e9 still prints with fixed decimals.
  if (error.qm != 0 && (std::fabs(error.qm) > 1e9L || std::fabs(error.qm) < 1e-6L)) {
    qm = FormatExponent(error.qm, 10);
    // Drops any left padding, so that the number follows "QM: " with a single blank, as in the
    // fixed form.
    qm.erase(0, qm.find_first_not_of(' '));
    for (char& c : qm) {
      if (c == '.') c = sep;
    }
  } else {
    qm = MeanDecimalsText(error.qm, sep);
  }
  return "Erro usado: " + errorName + "  GL: " + std::to_string(error.gl) + "  QM: " + qm + "\r\n";
}

std::string NoErrorDfBlock(std::uint8_t code, const std::string& factorName, bool inSplit,
                           const std::string& errorName) {
  std::string out = kD;
  // In a split the sentence names the procedure alone, without the factor.
  out += ProcedureName(code) + (inSplit ? std::string() : " para a FV " + factorName) +
         ": não realizado.\r\n";
  out += "O erro usado (" + errorName +
         ") não tem graus de liberdade: não há variância do erro para testar.\r\n";
  out += kD + "\r\n\r\n";
  return out;
}

std::string CriticalDifferenceBlock(std::uint8_t code, const std::string& factorName, bool inSplit,
                                    Extended dms, Extended alpha, Extended kRatio, Extended t,
                                    Extended sourceF, char sep) {
  const bool waller = code == anova::kWallerDuncan;
  std::string out = kD;
  // Only the title text is dropped for Waller-Duncan in a split; the line break below is still
  // written, leaving an empty line between the two rules. kRatio and sourceF are read for
  // Waller-Duncan alone, alpha for the other tests, and t for Waller-Duncan and Scheffé.
  if (!(waller && inSplit)) out += TitleOf(code) + factorName;
  out += "\r\n" + kD + "\r\n\r\n";
  out += "DMS: " + MeanDecimalsText(dms, sep);
  if (waller) {
    out += "  K: " + GeneralNumberText(kRatio, sep) + "  F: " + GeneralNumberText(sourceF, sep) +
           "\r\n";
    out += "t crítico: " + GeneralNumberText(t, sep) + "\r\n";
  } else {
    out += "  NMS: " + GeneralNumberText(alpha, sep) + "\r\n";
    // Scheffé's √((k − 1)·F), to the places of a printed table of critical values.
    if (code == anova::kScheffe) out += "Valor crítico (S): " + PlacesText(t, 4, sep) + "\r\n";
  }
  out += kD + "\r\n\r\n";
  return out;
}

namespace {

std::string RangeTestBlock(const std::string& title, bool inSplit, Extended alpha,
                           const std::vector<Extended>& dmsOfRange, std::size_t k, char sep) {
  std::string out = kD;
  if (!inSplit) out += title + "\r\n";
  out += "Médias                DMS \r\n";
  out += "  NMS: " + GeneralNumberText(alpha, sep) + "\r\n";
  out += kD;
  // dmsOfRange is indexed by the range p itself, so it needs at least k + 1 elements, and entries
  // 0 and 1 are not read. With k = 4 the lines are 4, 3, 2; with k below 2 there are none.
  for (std::size_t p = k; p >= 2; --p) {
    out += std::to_string(p) + "          " + MeanDecimalsText(dmsOfRange[p], sep) + "\r\n";
  }
  out += kD;
  return out;
}

}  // namespace

std::string SnkBlock(const std::string& factorName, bool inSplit, Extended alpha,
                     const std::vector<Extended>& dmsOfRange, std::size_t k, char sep) {
  return RangeTestBlock("Teste SNK para a FV " + factorName, inSplit, alpha, dmsOfRange, k, sep);
}

std::string DuncanBlock(const std::string& factorName, bool inSplit, Extended alpha,
                        const std::vector<Extended>& dmsOfRange, std::size_t k, char sep) {
  return RangeTestBlock("Teste de Duncan para a FV " + factorName, inSplit, alpha, dmsOfRange, k,
                        sep);
}

std::string ScottKnottBlock(const std::string& factorName, bool inSplit, Extended alpha, char sep) {
  std::string out = kD;
  if (!inSplit) out += "Teste Scott-Knott (1974) para a FV " + factorName + "\r\n";
  out += kD;
  out += "\r\n  NMS: " + GeneralNumberText(alpha, sep) + "\r\n";
  out += kD + "\r\n\r\n";
  return out;
}

std::string MeansTable(const std::vector<SlotLevel>& levels, const std::vector<std::size_t>& order,
                       const std::vector<MeanGroup>& groups, Extended rh, Extended standardError,
                       bool ownGroupOnly, char sep, const std::string& errorLine,
                       const GroupLabels& labelling) {
  // Lettered tables take precedence over the numbered layouts: ownGroupOnly has no effect on them,
  // and neither does the limit on cells, since each row carries one label.
  const bool lettered = labelling.style != anova::LetterStyle::kNumbered;
  std::string out;
  out += "Média harmonica do número de repetições (r): " + GeneralNumberText(rh, sep) + "\r\n";
  out += "Erro padrão: " + GeneralNumberText(standardError, sep) + "\r\n";
  out += errorLine;
  out += kD + "\r\n\r\n";
  out += "Tratamentos                             Médias      Resultados do teste \r\n";
  out += kD;
  // One column per group makes the table grow with the square of the levels (10^4
  // levels in 10^4 groups: 10^8 columns of blanks). Past kMaxGroupCells the rows
  // carry the means alone and the groups follow as ranges of rows.
  if (!lettered && !ownGroupOnly &&
      static_cast<std::uint64_t>(order.size()) * groups.size() > kMaxGroupCells) {
    // The limit itself still gets columns: 1000 rows by 1000 groups make exactly 1,000,000 cells
    // and stay below, while 1001 by 1000 come here.
    for (std::size_t i = 0; i < order.size(); ++i) {
      const SlotLevel& level = levels[order[i]];
      out += utf8::Fit(level.value.Label(sep), kMeanLabelWidth) + " " +
             FormatFixed(level.mean, 16, 6) + "\r\n";
    }
    out += kD;
    out += "Obs. " + std::to_string(order.size()) + " tratamentos em " +
           std::to_string(groups.size()) +
           " grupos: a coluna de cada grupo foi omitida (a tabela cresceria\r\n"
           "     com o quadrado do número de tratamentos); cada grupo vai abaixo como as\r\n"
           "     linhas, da primeira à última, da tabela acima. Para a tabela com as\r\n"
           "     colunas dos grupos, analise menos tratamentos de cada vez.\r\n";
    out += "     Grupo   Linha inicial     Linha final\r\n";
    for (std::size_t g = 0; g < groups.size(); ++g) {
      // first and last are zero-based sorted positions, both inclusive, and the reader counts rows
      // from 1: a group over positions 0 to 2 is listed as rows 1 to 3. The widths 10, 15 and 15
      // line up with the heading above.
      out += utf8::PadLeft("a" + std::to_string(g + 1), 10) + " " +
             utf8::PadLeft(std::to_string(groups[g].first + 1), 15) + " " +
             utf8::PadLeft(std::to_string(groups[g].last + 1), 15) + "\r\n";
    }
    out += kD + "\r\n\r\n";
    return out;
  }
  if (lettered) {
    // One short label per row: no column per group, whatever the number of groups.
    const std::vector<std::string> letters =
        LettersOfPositions(groups, order.size(), labelling.style);
    for (std::size_t i = 0; i < order.size(); ++i) {
      // i is the position in the sorted order, which also indexes letters; order[i] leads back to
      // the level, because levels is kept in level order.
      const SlotLevel& level = levels[order[i]];
      out += utf8::Fit(level.value.Label(sep), kMeanLabelWidth) + " " +
             FormatFixed(level.mean, 16, 6) + " " + letters[i] + "\r\n";
    }
    out += kD;
    // The footnote takes the test and level from labelling, so a caller asking for letters must
    // fill in both; the defaults are code 0 and 0.05.
    out += LettersFootnote(labelling.code, labelling.alpha, sep) + "\r\n";
    out += kD + "\r\n\r\n";
    return out;
  }
  // The labels are made once, before the rows, because a group's label repeats in every row it
  // covers. Group index 0 becomes "a1 ", with the blank that parts it from the next one.
  std::vector<std::string> labels(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    labels[g] = 'a';
    labels[g] += std::to_string(g + 1);
    labels[g] += ' ';
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    const SlotLevel& level = levels[order[i]];
    out += utf8::Fit(level.value.Label(sep), kMeanLabelWidth);
    out += " ";
    out += FormatFixed(level.mean, 16, 6);
    out += " ";
    for (std::size_t g = 0; g < groups.size(); ++g) {
      // Groups hold sorted positions, so the test is on i and not on order[i]. With groups 0 to 1
      // and 1 to 2, row 0 shows a1, row 1 shows a1 a2, and row 2 shows three blanks and then a2.
      if (groups[g].Contains(i)) {
        out += labels[g];
      } else if (!ownGroupOnly) {
        // The blanks hold the place of a group the row is outside of, keeping later labels in
        // their columns. With ownGroupOnly they are left out, so the row's label follows its mean
        // directly whatever the group's number.
        out += "   ";
      }
    }
    out += "\r\n";
  }
  out += kD + "\r\n\r\n";
  return out;
}

}  // namespace ondrel::comparisons
