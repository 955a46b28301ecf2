#include "numerics/beta.h"

namespace ondrel {

Extended IncompleteBeta(Extended, Extended, Extended, int& err) {
  err = 0;
  return 0;
}
Extended BetaContinuedFraction(Extended, Extended, Extended) {
  return 0;
}
Extended BinomialCdf(Extended, Extended, Extended, int& err) {
  err = 0;
  return 0;
}

}  // namespace ondrel
