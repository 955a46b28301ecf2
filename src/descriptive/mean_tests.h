#pragma once

#include <string>
#include <vector>

#include "core/extended.h"
#include "descriptive/basic_statistics.h"

namespace ondrel::descriptive {

enum class Alternative { kTwoSided, kGreater, kLess };

struct MeanTestOptions {
  bool t = false;
  bool sign = false;
  bool wilcoxon = false;
  Extended m0 = 0;
  Alternative alternative = Alternative::kTwoSided;
};

struct TTestResult {
  bool ran = false;  // n > 1
  Extended t = 0, p = 0, critHalf = 0, crit = 0;
  long df = 0;
};

struct SignTestResult {
  bool ran = false;  // nefet > 1
  long s = 0, nEffective = 0;
  Extended p = 0;
};

struct WilcoxonResult {
  bool ran = false;  // nefet > 1
  long ne = 0;
  Extended tPlus = 0, tMinus = 0, meanT = 0, varT = 0, varTies = 0, ties = 0;
  // Normal approximation with and without continuity correction, then the t form.
  // The t form is NaN when its variance term is not positive (written "não definido").
  Extended zc = 0, pzc = 0, z = 0, pz = 0, tc = 0, ptc = 0, t = 0, pt = 0;
};

// The critical values of the last (df, alpha): the levels of a by-variable mostly
// share their size, and each quantile is a root search over the t distribution.
struct TQuantileCache {
  long df = -1;
  Extended alpha = -1;
  Extended half = 0, full = 0;
};

TTestResult RunTTest(const BasicStatistics& s, const MeanTestOptions& o, Extended alpha,
                     TQuantileCache* cache = nullptr);
SignTestResult RunSignTest(const BasicStatistics& s, const MeanTestOptions& o);
WilcoxonResult RunWilcoxon(const std::vector<Extended>& sorted, const MeanTestOptions& o);

std::string TTestReport(const TTestResult& r, const MeanTestOptions& o, Extended alpha, int d);
std::string SignTestReport(const SignTestResult& r, const MeanTestOptions& o, int d);
std::string WilcoxonReport(const WilcoxonResult& r, const MeanTestOptions& o, int d);

}  // namespace ondrel::descriptive
