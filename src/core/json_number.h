#pragma once

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/extended.h"

// Numbers of a result as JSON. A statistic is computed in Extended; a reader of JSON
// gets a double (every digit a double holds, which is more than any report prints).
// A value that is no number (0/0, an infinite F) has no JSON form and becomes null,
// so that a reader never meets a text where it expects a number.
namespace ondrel {

inline nlohmann::json JsonNumber(Extended x) {
  const double d = static_cast<double>(x);
  if (!std::isfinite(d)) return nullptr;
  return d;
}

template <class T>
nlohmann::json JsonNumbers(const std::vector<T>& xs) {
  nlohmann::json out = nlohmann::json::array();
  for (const T& x : xs) out.push_back(JsonNumber(static_cast<Extended>(x)));
  return out;
}

}  // namespace ondrel
