#pragma once

#include <optional>

#include "kernel/density_estimate.h"
#include "kernel/kernel_request.h"

namespace ondrel::gui {

class TableSource;

// What the kernel dialog and its chart window share for one analysis: the table they
// read, the values of the chosen column, the current request (kernel, rule, typed h,
// number of points) and the last estimate drawn.
struct KernelSession {
  TableSource* source = nullptr;
  std::optional<kernel::KernelSample> sample;
  kernel::KernelRequest request;
  std::optional<kernel::DensityEstimate> estimate;
};

}  // namespace ondrel::gui
