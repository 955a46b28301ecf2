#include "numerics/chi_square.h"

namespace ondrel {

Extended ChiSquareQuantile(int, Extended) {
  return 0;
}
Extended ChiSquareQuantileWH(Extended, Extended) {
  return 0;
}
Extended ChiSquareCdf(Extended, Extended) {
  return 0;
}
Extended ChiSquareQuantileSearch(Extended, Extended, int& err) {
  err = 0;
  return 0;
}

}  // namespace ondrel
