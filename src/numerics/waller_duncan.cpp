#include "numerics/waller_duncan.h"

namespace ondrel {

TLogFunc CreateN0LogFunc(double, double, double, double) {
  return [](double) { return 0.0; };
}
TLogFunc CreateD0LogFunc(double, double, double, double) {
  return [](double) { return 0.0; };
}
const GaussLegendre32& GaussLegendre32Rule() {
  static const GaussLegendre32 rule{};
  return rule;
}
std::pair<double, double> WallerDuncanIntegrals(const TLogFunc&, const TLogFunc&) {
  return {0, 0};
}
double WallerDuncanT(double, double, double, double) {
  return 0;
}

}  // namespace ondrel
