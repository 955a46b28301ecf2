#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended.h"
#include "kernel/bandwidth.h"
#include "kernel/density_estimate.h"
#include "kernel/kernel_messages.h"
#include "kernel/kernels.h"
#include "table/table.h"

namespace ondrel::kernel {

// Everything one estimate needs besides the data, with the dialogs' defaults.
struct KernelRequest {
  KernelKind kernel = KernelKind::Gaussian;
  BandwidthRule rule = BandwidthRule::H2;
  Extended userH = 1;  // used when rule is User
  int points = kDefaultPoints;
};

// The values of one column, ascending. Blank cells are left out, so n is the number
// of values read.
struct KernelSample {
  std::string column;
  std::vector<double> sorted;
};

// Reads column c of the table. On refusal (a text column, no value) returns nullopt
// and sets message to the text to show.
std::optional<KernelSample> ReadSample(const Table& table, std::size_t c, std::string& message);

struct KernelRun {
  bool ok = false;
  std::string message;  // the refusal, when !ok
  DensityEstimate estimate;
};

// The estimate of a request. Refuses a bandwidth that is not positive and finite
// (the typed one with kBadBandwidthMessage, a rule's with kZeroBandwidthMessage)
// and a number of points outside kMinPoints..kMaxPoints.
KernelRun Estimate(const KernelSample& sample, const KernelRequest& request);

// A typed h: a decimal number with "." or "," as its separator; nullopt when the text
// is not a number. Whether it is positive is the caller's check.
std::optional<Extended> ParseBandwidth(std::string_view text);
// A typed number of points: a whole number; nullopt otherwise or when out of int range.
std::optional<long long> ParsePoints(std::string_view text);

}  // namespace ondrel::kernel
