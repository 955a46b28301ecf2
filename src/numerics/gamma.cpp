#include "numerics/gamma.h"

namespace ondrel {

Extended LnGamma(Extended, int& err) {
  err = 0;
  return 0;
}
Extended LnGammaStirling(Extended) {
  return 0;
}
Extended GammaP(Extended, Extended, int& err) {
  err = 0;
  return 0;
}
Extended GammaIncLower(Extended, Extended, Extended) {
  return 0;
}
Extended GammaCdf(Extended, Extended, Extended) {
  return 0;
}
Extended PoissonCdf(int, Extended) {
  return 0;
}
Extended GammaQuantile(Extended, Extended, Extended, int& err) {
  err = 0;
  return 0;
}

}  // namespace ondrel
