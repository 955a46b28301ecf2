/*
 * Tests finiteness before formatting, so NaN and both infinities take the padded-text branch and
 * never reach FormatFixed.
 */
#include "descriptive/report_text.h"

#include <cmath>

#include "core/number_format.h"
#include "core/utf8.h"

namespace ondrel::descriptive {

std::string FixedOrUndefined(Extended value, int width, int decimals) {
  if (!std::isfinite(value)) return utf8::PadLeft(kUndefined, static_cast<std::size_t>(width));
  return FormatFixed(value, width, decimals);
}

}  // namespace ondrel::descriptive
