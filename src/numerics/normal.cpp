#include "numerics/normal.h"

namespace ondrel {

Extended NormalCdf(Extended) {
  return 0;
}
Extended NormalQuantile(Extended) {
  return 0;
}

}  // namespace ondrel
