#pragma once

#include <streambuf>

namespace ondrel::cli {

// Standard error's filter: messages come from the same texts the windows show, where
// "\r" alone breaks a line. On a terminal a bare carriage return sends the cursor
// back and the rest of the message overwrites the start, so every "\r" and "\r\n"
// becomes one "\n" on the way out.
class TerminalLinesBuffer : public std::streambuf {
 public:
  explicit TerminalLinesBuffer(std::streambuf* next) : next_(next) {}
  ~TerminalLinesBuffer() override;
  TerminalLinesBuffer(const TerminalLinesBuffer&) = delete;
  TerminalLinesBuffer& operator=(const TerminalLinesBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  std::streambuf* next_;
  bool pendingReturn_ = false;
};

}  // namespace ondrel::cli
