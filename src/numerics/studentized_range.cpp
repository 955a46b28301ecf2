#include "numerics/studentized_range.h"

namespace ondrel {

Extended StudentizedRangeCdf(Extended, Extended, Extended, int& err) {
  err = 0;
  return 0;
}
Extended StudentizedRangeQuantile(Extended, Extended, Extended, int& err) {
  err = 0;
  return 0;
}

}  // namespace ondrel
