#include "numerics/student_t.h"

namespace ondrel {

Extended TCdf(int, Extended) {
  return 0;
}
Extended apinvte(int, Extended, ProbabilityCopy) {
  return 0;
}
Extended apinvte(Extended, Extended, ProbabilityCopy) {
  return 0;
}
double TDensity(Extended, Extended) {
  return 0;
}

}  // namespace ondrel
