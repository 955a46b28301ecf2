#pragma once

#include <algorithm>
#include <cmath>

namespace ondrel {

// Cuts the segment (x0, y0)-(x1, y1) to the box [xlo, xhi] x [ylo, yhi]
// (Liang-Barsky). False when nothing of it lies in the box or a coordinate is no
// finite number. The chart files draw from data of any range: a segment cut first
// never takes more steps than the box's diagonal.
inline bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double xlo, double ylo,
                        double xhi, double yhi) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return false;
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  double t0 = 0;
  double t1 = 1;
  const auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!edge(-dx, x0 - xlo) || !edge(dx, xhi - x0) || !edge(-dy, y0 - ylo) || !edge(dy, yhi - y0))
    return false;
  const double ax = x0 + t0 * dx;
  const double ay = y0 + t0 * dy;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 = ax;
  y0 = ay;
  return true;
}

// Where v lies between lo and hi as a fraction, for a chart's axis: neither a zero
// span nor one that overflows (-1e308 to 1e308) makes it infinite or NaN. A v that
// is no number gives NaN, which ClipSegment then leaves undrawn.
inline double AxisFraction(double v, double lo, double hi) {
  if (!(hi > lo)) return 0.5;
  const double span = hi - lo;
  if (std::isfinite(span)) return (v - lo) / span;
  return (v / 2 - lo / 2) / (hi / 2 - lo / 2);
}

}  // namespace ondrel
