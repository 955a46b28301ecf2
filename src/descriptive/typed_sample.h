#pragma once

#include <string>
#include <vector>

#include "core/extended.h"

namespace ondrel::descriptive {

inline constexpr const char* kTypedNotNumber = "O valor deve ser um número real!";
inline constexpr const char* kTypedNotNumberEnter =
    "O valor deve ser um número real\r ou as decimais devem ser separadas por ponto!";
inline constexpr const char* kTypedEmpty =
    "O  valor  deve  n  ser  >  1.  Seu  arquivo\rprovavelmente não está digitado devidamente!";

// One class of the typed sample's frequency table (Scott's rule).
struct TypedClass {
  Extended lower = 0;
  Extended upper = 0;
  Extended mid = 0;
  Extended count = 0;
  Extended relative = 0;
};

// The summary of a typed sample, in the order typed. Values derived from the
// variance are NaN when n = 1 (the report writes them as not defined).
struct TypedSampleResult {
  long n = 0;
  Extended mean = 0;
  Extended variance = 0;
  Extended sd = 0;
  Extended cv = 0;
  Extended stdError = 0;
  Extended skewness = 0;
  Extended kurtosis = 0;
  Extended min = 0;
  Extended max = 0;
  Extended range = 0;
  Extended median = 0;
  Extended mode = 0;
  Extended width = 0;  // class width h
  std::vector<TypedClass> classes;
};

// Requires a non-empty sample.
TypedSampleResult AnalyseTypedSample(const std::vector<Extended>& values);

// The whole report of the typed sample.
std::string TypedSampleReport(const std::vector<Extended>& values, const TypedSampleResult& r);

}  // namespace ondrel::descriptive
