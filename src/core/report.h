#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ondrel {

inline constexpr std::string_view kCrLf = "\r\n";

// The text a report window receives. Pieces carry their own CR LF line ends; the
// report never adds or changes one. A listener (the GUI's report window) may follow
// each appended piece as it arrives.
class Report {
 public:
  using Listener = std::function<void(std::string_view piece)>;

  void Append(std::string_view piece);
  // Appends piece followed by CR LF.
  void AppendLine(std::string_view piece = {});
  void Clear();

  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }

  void SetListener(Listener listener) { listener_ = std::move(listener); }

 private:
  std::string text_;
  Listener listener_;
};

// A run of n copies of c (the report separator lines).
std::string Dashes(std::size_t n, char c = '-');

}  // namespace ondrel
