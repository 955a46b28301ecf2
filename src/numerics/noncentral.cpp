#include "numerics/noncentral.h"

namespace ondrel {

Extended NoncentralTCdf(Extended, Extended, Extended) {
  return 0;
}
Extended NoncentralTQuantile(Extended, Extended, Extended, int& err) {
  err = 0;
  return 0;
}
Extended NoncentralChiSquareCdf(Extended, Extended, Extended) {
  return 0;
}

}  // namespace ondrel
