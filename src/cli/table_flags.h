#pragma once

#include <string>

#include "cli/flag_table.h"

// The flags every subcommand that reads a table file takes, written once: a
// subcommand's table takes the row where its help shows it, with its own lines of help
// (or none, when its usage lines tell it).
namespace ondrel::cli {

// "--table ARQUIVO": the table file, into `Options::table`.
template <class Options>
Flag<Options> TableFlag(std::string help = {}) {
  return {"--table", "ARQUIVO", std::move(help), Into(&Options::table)};
}

}  // namespace ondrel::cli
