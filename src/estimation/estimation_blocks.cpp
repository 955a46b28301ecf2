/*
 * Lays out finished results as the Portuguese text blocks of a report, framed by rules of dashes.
 * Apart from the point estimate of a proportion, the confidence percentage and the verdict on the
 * variances, the figures arrive ready from the estimation and test code. Column positions come
 * from the literals and the FormatFixed widths together, so changing one shifts the alignment.
 * Nothing is remembered between calls: blocks appear in the order they are written.
 */
#include "estimation/estimation_blocks.h"

#include "core/number_format.h"

namespace ondrel::estimation {

std::string DashLine() {
  return std::string(80, '-');
}
std::string UnderscoreLine() {
  return std::string(80, '_');
}

// The label is joined to the number with no separator, so it must bring its own padding. The level
// is shown as confidence: alpha 0.05 prints 95.00.
void WriteEstimateBlock(Report& out, const std::string& label, Extended estimate, long long n,
                        Extended alpha, const Interval& ci) {
  out.AppendLine(DashLine());
  out.AppendLine(label + FormatFixed(estimate, 16, 6));
  out.AppendLine("Tamanho da amostra:    " + FormatInteger(n, 16));
  out.AppendLine("Coeficiente de Confiança (%): " + FormatFixed((1 - alpha) * 100, 12, 2));
  out.AppendLine("Intervalo de confiança: [LI; LS]");
  out.AppendLine("[" + FormatFixed(ci.lower, 16, 6) + "; " + FormatFixed(ci.upper, 16, 6) + "]");
  out.AppendLine(DashLine());
}

// n must not be zero, since the point estimate y / n is worked out here; 3 successes in 8 print
// 0.37500000.
void WriteProportionBlock(Report& out, const ProportionInterval& kind, int y, int n,
                          Extended alpha) {
  out.AppendLine(DashLine());
  out.AppendLine(kind.title);
  out.AppendLine(DashLine());
  out.AppendLine("Tamanho da amostra:    " + FormatInteger(n, 16));
  out.AppendLine("Número de sucessos(y): " + FormatInteger(y, 16));
  out.AppendLine("Estimativa por ponto:  " +
                 FormatFixed(static_cast<Extended>(y) / static_cast<Extended>(n), 16, 8));
  out.AppendLine("Coeficiente de Confiança(%):" + FormatFixed((1 - alpha) * 100, 11, 2));
  out.AppendLine("Intervalo de confiança: [LI; LS]");
  out.AppendLine("[" + FormatFixed(kind.ci.lower, 16, 6) + "; " +
                 FormatFixed(kind.ci.upper, 16, 6) + "]");
  out.AppendLine(DashLine());
}

void WriteSampleStatisticsBlock(Report& out, const TwoSamples& s) {
  out.AppendLine(DashLine());
  out.AppendLine("Estatísticas amostrais");
  out.AppendLine(DashLine());
  out.AppendLine("Pop.            Média        Variância  Tamanho da amostra");
  out.AppendLine(DashLine());
  out.AppendLine("  1 " + FormatFixed(s.mean1, 17, 6) + " " + FormatFixed(s.var1, 16, 6) + "  " +
                 FormatInteger(s.n1, 18));
  out.AppendLine("  2 " + FormatFixed(s.mean2, 17, 6) + " " + FormatFixed(s.var2, 16, 6) + "  " +
                 FormatInteger(s.n2, 18));
  out.AppendLine(DashLine());
}

void WriteVarianceRatioTest(Report& out, const VarianceRatioTest& f) {
  out.AppendLine(DashLine());
  out.AppendLine("Teste da hipótese de igualdade das variâncias populacionais (1 e 2)");
  out.AppendLine(DashLine());
  out.AppendLine("Fc=" + FormatFixed(f.Fc, 16, 3) + " V1=" + FormatInteger(f.V1, 12) +
                 " V2=" + FormatInteger(f.V2, 12));
  out.AppendLine("P(F* >" + FormatFixed(f.Fc, 16, 3) + ")=" + FormatFixed(f.P, 12, 4));
  // The verdict is at 5 % whatever level the user chose, two-sided.
  out.AppendLine(f.P >= 0.025L
                     ? "Ao nível de 5% de significância as variâncias podem ser consideradas iguais"
                     : "Ao nível de 5% de significância as variâncias não podem ser consideradas "
                       "iguais");
}

// Only words the decision; callers compare the statistic or probability themselves. Alpha 0.05 is
// written as 5.00.
std::string DecisionLine(bool rejects, Extended alpha) {
  const std::string a = FormatFixed(100 * alpha, 4, 2);
  if (rejects) return "Rejeita-se Ho ao nível de " + a + "%  de probabilidade";
  return "Não existe evidências para rejeitar Ho ao nível de " + a + "% de probabilidade";
}

}  // namespace ondrel::estimation
