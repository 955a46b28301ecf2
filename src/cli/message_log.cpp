/*
 * Keeps each character before passing it on, so the copy has it even if the next buffer fails.
 */
#include "cli/message_log.h"

namespace ondrel::cli {

MessageLog::int_type MessageLog::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  text_ += traits_type::to_char_type(c);
  return next_->sputc(traits_type::to_char_type(c));
}

}  // namespace ondrel::cli
