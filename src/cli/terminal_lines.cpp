#include "cli/terminal_lines.h"

namespace ondrel::cli {

TerminalLinesBuffer::int_type TerminalLinesBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  if (pendingReturn_) {
    pendingReturn_ = false;
    if (traits_type::eq_int_type(next_->sputc('\n'), traits_type::eof())) return traits_type::eof();
    if (ch == '\n') return c;
  }
  if (ch == '\r') {
    pendingReturn_ = true;
    return c;
  }
  return next_->sputc(ch);
}

// A "\r" that ends what was written so far waits: the "\n" of a "\r\n" may come in
// the next piece.
int TerminalLinesBuffer::sync() {
  return next_->pubsync();
}

TerminalLinesBuffer::~TerminalLinesBuffer() {
  if (pendingReturn_) next_->sputc('\n');
}

}  // namespace ondrel::cli
