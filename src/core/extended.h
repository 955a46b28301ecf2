#pragma once

namespace ondrel {

// The working precision of every statistic: 80-bit x87 on x86-64. Table cells are
// doubles and are widened on reading; Double appears only where an algorithm
// deliberately works in 64 bits.
using Extended = long double;

}  // namespace ondrel
