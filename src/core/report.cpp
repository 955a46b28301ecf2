/*
 * Collects report text and passes the listener each piece after storing it, so Text() already
 * holds what it hears.
 */
#include "core/report.h"

namespace ondrel {

void Report::Append(std::string_view piece) {
  text_.append(piece);
  if (listener_) listener_(piece);
}

void Report::AppendLine(std::string_view piece) {
  std::string line(piece);
  line.append(kCrLf);
  Append(line);
}

void Report::Clear() { text_.clear(); }

std::string Dashes(std::size_t n, char c) { return std::string(n, c); }

}  // namespace ondrel
