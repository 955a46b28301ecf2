/*
 * Writes extended-precision numbers as text, either with a fixed number of decimals or in the
 * shortest general form. Both paths expand the value into decimal digits plus an exponent, round
 * that digit string, and only then lay out the characters, so no rounding happens in binary. The
 * digits carry no sign: each writer takes it from the original value. An empty digit string means
 * zero and has to be handled before the scientific layout, which reads the first digit.
 */
#include "calculators/calc_number_text.h"

#include <cmath>
#include <string>

#include "core/number_text.h"

namespace ondrel::calculators {
namespace {

constexpr int kSignificant = 18;

// The decimal digits of |v| (no point) with the exponent of the first one. They are
// those of the exact binary value, so 40 digits decide every rounding tie correctly.
struct Digits {
  std::string digits;  // empty means zero
  // Power of ten of the first digit: 123.4 is held as 1234 with exponent 2.
  int exponent = 0;
};

Digits ExactDigits(Extended v) {
  Digits d;
  if (v == 0) return d;
  DecimalDigits exact = ScientificDigits(v, 40);
  d.digits = std::move(exact.digits);
  d.exponent = exact.exponent;
  return d;
}

// Keeps `keep` leading digits, rounding half away from zero; keep may be 0 or
// negative (everything rounds into the next higher place or vanishes).
void Round(Digits& d, int keep) {
  if (d.digits.empty()) return;
  // The first digit lies at least two places below the last one kept, so the value is under half a
  // unit there and vanishes. For example, 0.004 with 1 decimal gives keep = -1.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  if (keep == 0) {
    // The first digit is the one just past the last kept place. With 1 decimal, 0.07 becomes 1
    // with exponent -1, which is 0.1, while 0.03 becomes zero.
    if (d.digits[0] >= '5') {
      d.digits = "1";
      ++d.exponent;
    } else {
      d.digits.clear();
    }
    return;
  }
  const auto k = static_cast<std::size_t>(keep);
  if (k >= d.digits.size()) return;
  const bool up = d.digits[k] >= '5';
  d.digits.resize(k);
  if (up) {
    std::size_t i = k;
    // The carry runs left through the nines: 1996 kept to 3 digits goes from 199 to 200, and the
    // zeros are stripped below.
    while (i > 0 && d.digits[i - 1] == '9') {
      d.digits[i - 1] = '0';
      --i;
    }
    if (i == 0) {
      // Only nines were kept, so 999 turns into 100 with the exponent one higher and the length
      // unchanged.
      d.digits.insert(d.digits.begin(), '1');
      d.digits.pop_back();
      ++d.exponent;
    } else {
      ++d.digits[i - 1];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

char DigitAt(const Digits& d, int position) {
  // position 0 is the first significant digit.
  if (position < 0 || position >= static_cast<int>(d.digits.size())) return '0';
  return d.digits[static_cast<std::size_t>(position)];
}

std::string Scientific(const Digits& d, bool negative, char sep) {
  std::string out = negative ? "-" : "";
  out.push_back(d.digits[0]);
  if (d.digits.size() > 1) {
    out.push_back(sep);
    out.append(d.digits, 1, std::string::npos);
  }
  out += "E" + std::to_string(d.exponent);
  return out;
}

std::string NonFinite(Extended v) {
  return std::isnan(v) ? "NAN" : (v < 0 ? "-INF" : "INF");
}

}  // namespace

std::string CalcFixed(Extended value, int decimals, char sep) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (decimals < 0) decimals = 0;
  Digits d = ExactDigits(value);
  if (!d.digits.empty() && d.exponent + 1 > kSignificant) {
    Round(d, kSignificant);
    return Scientific(d, value < 0, sep);
  }
  if (!d.digits.empty()) {
    // Integer digits plus decimals, capped at 18. For 3.14159 with 2 decimals the exponent is 0,
    // so 3 digits stay. Below 1 the sum can be zero or negative, which Round accepts.
    const int keep = std::min(kSignificant, d.exponent + 1 + decimals);
    Round(d, keep);
  }
  const bool zero = d.digits.empty();
  // The sign is dropped when rounding leaves nothing, so -0.001 with 2 decimals prints as zero
  // without a minus.
  std::string out = value < 0 && !zero ? "-" : "";
  if (zero || d.exponent < 0) {
    out.push_back('0');
  } else {
    for (int pos = 0; pos <= d.exponent; ++pos) out.push_back(DigitAt(d, pos));
  }
  if (decimals > 0) {
    out.push_back(sep);
    for (int k = 0; k < decimals; ++k) {
      // Positions before the first digit read as 0, which supplies the leading zeros: 0.05 has
      // exponent -2, so its decimals come from positions -1 and 0.
      out.push_back(zero ? '0' : DigitAt(d, d.exponent + 1 + k));
    }
  }
  return out;
}

std::string CalcGeneral(Extended value, char sep) {
  if (!std::isfinite(value)) return NonFinite(value);
  Digits d = ExactDigits(value);
  Round(d, kSignificant);
  if (d.digits.empty()) return "0";
  const bool negative = value < 0;
  if (d.exponent < -5 || d.exponent + 1 > kSignificant) return Scientific(d, negative, sep);
  std::string out = negative ? "-" : "";
  const int len = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    out.push_back('0');
    out.push_back(sep);
    // The exponent tells how many zeros follow the separator: 0.00123 has exponent -3 and needs
    // two.
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out += d.digits;
    return out;
  }
  // Round stripped the trailing zeros, so DigitAt puts them back in whole numbers: 1200 is held as
  // 12 with exponent 3.
  for (int pos = 0; pos <= d.exponent; ++pos) out.push_back(DigitAt(d, pos));
  if (len > d.exponent + 1) {
    out.push_back(sep);
    out.append(d.digits, static_cast<std::size_t>(d.exponent + 1), std::string::npos);
  }
  return out;
}

}  // namespace ondrel::calculators
