/*
 * Accepts a one-byte separator; otherwise it throws FlagError, which FlagTable::ReadError returns
 * as the usage message.
 */
#include "cli/flag_table.h"

namespace ondrel::cli {

char ReadSeparatorFlag(const std::string& value) {
  if (value.size() != 1) throw FlagError("--decimal-separator espera um caractere");
  return value[0];
}

}  // namespace ondrel::cli
