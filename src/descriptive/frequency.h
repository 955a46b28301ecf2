#pragma once

#include <string>
#include <vector>

#include "core/extended.h"
#include "descriptive/basic_statistics.h"

namespace ondrel::descriptive {

enum class ClassMethod { kEmpirical, kScott, kManual };

// Largest class count a typed "k" may ask for; beyond it the dialog returns to the
// empirical method as for any unusable answer.
inline constexpr Extended kMaxManualClasses = 10000;

struct FrequencyClass {
  Extended lower = 0, upper = 0, mid = 0;
  Extended count = 0, relative = 0, percent = 0;
};

struct FrequencyTable {
  ClassMethod method = ClassMethod::kEmpirical;
  Extended width = 0;  // c
  Extended mode = 0;
  std::vector<FrequencyClass> classes;
};

// The frequency table of an ascending, non-empty sample.
FrequencyTable BuildFrequencyTable(const std::vector<Extended>& sorted, const BasicStatistics& s,
                                   ClassMethod method, Extended manualK);
std::string FrequencyReport(const FrequencyTable& t, int decimals);

struct NormalityTests {
  bool hasShapiro = false;  // 3 < n <= 5000
  Extended w = 0, pw = 0;
  bool hasKs = false;  // n > 1
  Extended d = 0, pd = 0;
};

NormalityTests RunNormalityTests(const std::vector<Extended>& sorted, const BasicStatistics& s);
// The largest |i/n - F(i)| and |(i-1)/n - F(i)| of an ascending sample against the
// normal with the given mean and standard deviation.
Extended KolmogorovD(const std::vector<Extended>& sorted, Extended mean, Extended sd);
// Q(lambda) of the Kolmogorov-Smirnov limit distribution, summed as Numerical Recipes'
// probks does.
Extended KolmogorovQ(Extended lambda);
std::string NormalityReport(const NormalityTests& t, int decimals);

}  // namespace ondrel::descriptive
