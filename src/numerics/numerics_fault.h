#pragma once

// The faults of the distribution, quantile and special functions. Every function
// either returns its value or throws one of these (or a FloatingPointFault where
// the arithmetic itself is invalid); none writes anywhere and none returns a code.
// All derive from RuntimeFault, which the analyses catch per response, per source
// and per option slot; the kinds below are for callers that must tell them apart.
#include "core/errors.h"

namespace ondrel {

// A probability outside [0, 1] handed to a quantile function. The program used to
// stop on it; a desktop program must not lose the user's unsaved reports, so it is
// a run-time fault that the analyses catch and report like any other.
class InvalidProbabilityFault : public RuntimeFault {
 public:
  using RuntimeFault::RuntimeFault;
};

// An argument outside the function's domain: degrees of freedom or a shape that is
// not positive, fewer than two means, x outside [0, 1], a NaN.
class DomainFault : public RuntimeFault {
 public:
  using RuntimeFault::RuntimeFault;
};

// A search for a quantile that found no answer: no bracket around p, or a value
// that cannot be represented.
class NoConvergenceFault : public RuntimeFault {
 public:
  using RuntimeFault::RuntimeFault;
};

}  // namespace ondrel
