#pragma once

#include "core/errors.h"

namespace ondrel {

// A probability outside [0, 1] handed to a quantile function. The program used to
// stop on it; a desktop program must not lose the user's unsaved reports, so it is
// a run-time fault that the analyses catch and report like any other.
class InvalidProbabilityFault : public RuntimeFault {
 public:
  using RuntimeFault::RuntimeFault;
};

}  // namespace ondrel
