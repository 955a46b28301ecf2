#include "comparisons/means_report.h"

#include "anova/anova_request.h"
#include "core/number_format.h"
#include "core/utf8.h"

namespace ondrel::comparisons {
namespace {

const std::string kD = std::string(80, '-') + "\r\n";
constexpr std::size_t kLabelWidth = 30;

std::string TitleOf(std::uint8_t code) {
  switch (code) {
    case anova::kTukey:
      return "   Teste Tukey para a FV ";
    case anova::kWallerDuncan:
      return "   Teste Waller-Duncan para a FV ";
    case anova::kBonferroni:
      return "   Teste t (Bonferroni) para a FV ";
    default:
      return "   Teste t (LSD) para a FV ";
  }
}

}  // namespace

std::string CriticalDifferenceBlock(std::uint8_t code, const std::string& factorName, bool inSplit,
                                    Extended dms, Extended alpha, Extended kRatio, Extended t,
                                    char sep) {
  const bool waller = code == anova::kWallerDuncan;
  std::string out = kD;
  if (!(waller && inSplit)) out += TitleOf(code) + factorName;
  out += "\r\n" + kD + "\r\n\r\n";
  out += "DMS: " + GeneralNumberText(dms, sep);
  if (waller) {
    out += "  K: " + GeneralNumberText(kRatio, sep) + "\r\n";
    out += "t crítico: " + GeneralNumberText(t, sep) + "\r\n";
  } else {
    out += "  NMS: " + GeneralNumberText(alpha, sep) + "\r\n";
  }
  out += kD + "\r\n\r\n";
  return out;
}

std::string SnkBlock(const std::string& factorName, bool inSplit, Extended alpha,
                     const std::vector<Extended>& dmsOfRange, std::size_t k, char sep) {
  std::string out = kD;
  if (!inSplit) out += "Teste SNK para a FV " + factorName + "\r\n";
  out += "Médias                DMS \r\n";
  out += "  NMS: " + GeneralNumberText(alpha, sep) + "\r\n";
  out += kD;
  for (std::size_t p = k; p >= 2; --p) {
    out += std::to_string(p) + "          " + GeneralNumberText(dmsOfRange[p], sep) + "\r\n";
  }
  out += kD;
  return out;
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
                       bool ownGroupOnly, char sep) {
  std::string out;
  out += "Média harmonica do número de repetições (r): " + GeneralNumberText(rh, sep) + "\r\n";
  out += "Erro padrão: " + GeneralNumberText(standardError, sep) + "\r\n";
  out += kD + "\r\n\r\n";
  out += "Tratamentos                             Médias      Resultados do teste \r\n";
  out += kD;
  std::vector<std::string> labels(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    labels[g] = 'a';
    labels[g] += std::to_string(g + 1);
    labels[g] += ' ';
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    const SlotLevel& level = levels[order[i]];
    out += utf8::Fit(level.value.Label(sep), kLabelWidth);
    out += " ";
    out += FormatFixed(level.mean, 16, 6);
    out += " ";
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (groups[g].Contains(i)) {
        out += labels[g];
      } else if (!ownGroupOnly) {
        out += "   ";
      }
    }
    out += "\r\n";
  }
  out += kD + "\r\n\r\n";
  return out;
}

}  // namespace ondrel::comparisons
