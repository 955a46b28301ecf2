#pragma once

#include <vector>

namespace ondrel {

// Sorts doubles ascending by their bits (least-significant-digit radix sort, eleven
// bits a pass): the samples reach a million values, where a comparison sort is the
// slowest step of the whole analysis. NaN never reaches it (table cells are numbers
// or null). The two scratch buffers are reused between calls.
void RadixSort(std::vector<double>& values, std::vector<unsigned long long>& keys,
               std::vector<unsigned long long>& scratch);

}  // namespace ondrel
