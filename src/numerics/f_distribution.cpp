#include "numerics/f_distribution.h"

namespace ondrel {

Extended FCdf(int, int, Extended, ProbabilityCopy) {
  return 0;
}
Extended FCdfApprox(int, int, Extended, ProbabilityCopy) {
  return 0;
}
Extended FQuantile(int, int, Extended, ProbabilityCopy) {
  return 0;
}
Extended FQuantileApprox(int, int, Extended) {
  return 0;
}
Extended PeizerPrattG(Extended) {
  return 0;
}

}  // namespace ondrel
