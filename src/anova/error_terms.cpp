#include "anova/error_terms.h"

#include <cmath>

#include "core/errors.h"

namespace ondrel::anova {
namespace {

std::size_t U(int i) {
  return static_cast<std::size_t>(i);
}

}  // namespace

bool IsErrorLineAt(const AnovaStore& store, int i) {
  return i >= store.nfv || store.identifica_FV[U(i)] == kErrorLine;
}

int ErrorLineOf(const AnovaStore& store, int j) {
  int e = j;
  while (e < store.nfv && !IsErrorLineAt(store, e)) ++e;
  return e;
}

int ErrorNumberOf(const AnovaStore& store, int i) {
  int number = 0;
  for (int l = 1; l <= i && l <= store.nfv; ++l) {
    if (IsErrorLineAt(store, l)) ++number;
  }
  return number;
}

int ErrorLineNumbered(const AnovaStore& store, int n) {
  if (n < 1) return 0;
  int number = 0;
  for (int l = 1; l <= store.nfv; ++l) {
    if (IsErrorLineAt(store, l) && ++number == n) return l;
  }
  return 0;
}

Var_Q_Anava ComplexVariance(const AnovaStore& store, const VarCompOption& option) {
  const Extended a = std::nearbyint(option.qmea_order);
  const Extended b = std::nearbyint(option.qmeb_order);
  if (a < 1 || b < 1 || a > store.num_erros || b > store.num_erros || a == b) {
    throw RuntimeFault("variância complexa com ordem de erro inválida");
  }
  const int la = ErrorLineNumbered(store, static_cast<int>(a));
  const int lb = ErrorLineNumbered(store, static_cast<int>(b));
  if (la == 0 || lb == 0) throw RuntimeFault("variância complexa com ordem de erro inválida");
  if (option.k == 0) throw FloatingPointFault("variância complexa com k = 0");
  const Var_Q_Anava& ea = store.Tabela_ANAVA[U(la)];
  const Var_Q_Anava& eb = store.Tabela_ANAVA[U(lb)];
  if (ea.gl == 0 || eb.gl == 0)
    throw FloatingPointFault("variância complexa sem graus de liberdade");
  const Extended sum = ea.qm + option.b * eb.qm;
  const Extended bq = option.b * eb.qm;
  const Extended denominator = ea.qm * ea.qm / ea.gl + bq * bq / eb.gl;
  if (denominator == 0) throw FloatingPointFault("variância complexa nula");
  const Extended nStar = sum * sum / denominator;
  Var_Q_Anava r;
  r.qm = sum / option.k;
  const Extended rounded = std::nearbyint(nStar);
  r.gl = static_cast<std::int32_t>(rounded);
  r.sq = rounded * r.qm;
  return r;
}

Var_Q_Anava ErrorTermOfSlot(const AnovaStore& store, int j, int k) {
  const VarCompOption& option = store.OP_VarComp[U(j)][U(k)];
  if (option.active) return ComplexVariance(store, option);
  const Var_Q_Anava& e = store.Tabela_ANAVA[U(ErrorLineOf(store, j))];
  Var_Q_Anava r;
  r.gl = e.gl;
  r.sq = e.sq;
  r.qm = e.qm;
  return r;
}

}  // namespace ondrel::anova
