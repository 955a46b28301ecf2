/*
 * Finds the error row for a source's option and words the name the reports give it.
 * ComplexVarianceRow combines two error rows of a computed table; ErrorTermOfOption calls it when
 * the option carries a complex variance and otherwise copies the line's own error row.
 * ErrorTermName branches on the same condition, so name and row agree.
 */
#include "anova/error_terms.h"

#include <cmath>

#include "core/errors.h"

namespace ondrel::anova {

AnovaRow ComplexVarianceRow(const AnovaRequest& request, const AnovaTable& table,
                            const ComplexVariance& variance) {
  const int errors = request.ErrorCount();
  const int a = variance.errorA;
  const int b = variance.errorB;
  // Error orders count from 1 among the error lines, not among the model's lines, and are
  // translated to table rows just below. One error cannot be combined with itself.
  if (a < 1 || b < 1 || a > errors || b > errors || a == b) {
    throw RuntimeFault("variância complexa com ordem de erro inválida");
  }
  const int la = request.ErrorLineNumbered(a);
  const int lb = request.ErrorLineNumbered(b);
  if (la == 0 || lb == 0) throw RuntimeFault("variância complexa com ordem de erro inválida");
  if (variance.k == 0) throw FloatingPointFault("variância complexa com k = 0");
  const AnovaRow& ea = table.Row(la);
  const AnovaRow& eb = table.Row(lb);
  if (ea.gl == 0 || eb.gl == 0)
    throw FloatingPointFault("variância complexa sem graus de liberdade");
  const Extended sum = ea.qm + variance.b * eb.qm;
  const Extended bq = variance.b * eb.qm;
  const Extended denominator = ea.qm * ea.qm / ea.gl + bq * bq / eb.gl;
  if (denominator == 0) throw FloatingPointFault("variância complexa nula");
  const Extended nStar = sum * sum / denominator;
  AnovaRow r;
  r.qm = sum / variance.k;
  // The degrees are rounded before sq is formed, so that sq / gl gives qm back. With QMEa 10 on 5,
  // QMEb 4 on 8, b = 2 and k = 3: 18² / (20 + 8) = 11.57, hence gl 12, qm 6 and sq 72.
  const Extended rounded = std::nearbyint(nStar);
  r.gl = static_cast<std::int32_t>(rounded);
  r.sq = rounded * r.qm;
  return r;
}

AnovaRow ErrorTermOfOption(const AnovaRequest& request, const AnovaTable& table, int j,
                           const SourceOption& option) {
  if (option.complexVariance) return ComplexVarianceRow(request, table, *option.complexVariance);
  const AnovaRow& e = table.Row(request.ErrorLineOf(j));
  AnovaRow r;
  r.gl = e.gl;
  r.sq = e.sq;
  r.qm = e.qm;
  return r;
}

std::string ErrorTermName(const AnovaRequest& request, int j, const SourceOption& option) {
  if (option.complexVariance) {
    return "variância complexa dos erros " + std::to_string(option.complexVariance->errorA) +
           " e " + std::to_string(option.complexVariance->errorB);
  }
  const int e = request.ErrorLineOf(j);
  if (!request.IsErrorAt(e)) return request.Source(e).line;
  if (request.ErrorCount() <= 1) return "erro";
  std::string name = "erro " + std::to_string(request.ErrorNumberOf(e));
  // An error line above the residual shows what follows its '=': "erro=a*b" with number 1 reads
  // "erro 1 (a*b)".
  if (e < request.SourceCount()) {
    const std::string& typed = request.Source(e).line;
    const auto equals = typed.find('=');
    name += " (" + (equals == std::string::npos ? typed : typed.substr(equals + 1)) + ")";
  } else {
    name += " (resíduo)";
  }
  return name;
}

}  // namespace ondrel::anova
