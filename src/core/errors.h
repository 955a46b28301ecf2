#pragma once

#include <stdexcept>
#include <string>

namespace ondrel {

// A fault in the middle of a computation (division by zero, an impossible
// argument, a value that cannot be represented). Analyses catch it per response,
// per source or per option slot, print their fixed message and go on.
class RuntimeFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised where the floating-point unit of the original platform would trap.
class FloatingPointFault : public RuntimeFault {
 public:
  using RuntimeFault::RuntimeFault;
};

}  // namespace ondrel
