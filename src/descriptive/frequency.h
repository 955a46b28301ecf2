#pragma once

#include <optional>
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
  // Set when W could not be computed: the reason, printed instead of W and pw.
  const char* shapiroNotComputable = nullptr;
  bool hasKs = false;  // n > 1
  Extended d = 0;
  // Lilliefors' probability of D (the mean and variance come from the sample); absent
  // below normality::kLillieforsMinN values.
  std::optional<Extended> pd;
  // Set when the sample has no spread: no normal can be fitted, D means nothing.
  const char* ksNotComputable = nullptr;
};

NormalityTests RunNormalityTests(const std::vector<Extended>& sorted, const BasicStatistics& s);
// The largest |i/n - F(i)| and |(i-1)/n - F(i)| of an ascending sample against the
// normal with the given mean and standard deviation.
Extended KolmogorovD(const std::vector<Extended>& sorted, Extended mean, Extended sd);
std::string NormalityReport(const NormalityTests& t, int decimals);

}  // namespace ondrel::descriptive
