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

// "--sheet PLANILHA": which sheet of a workbook, into `Options::sheet` (a name, or a
// position from 1 when no sheet has that name; the first sheet without it).
template <class Options>
Flag<Options> SheetFlag() {
  return {"--sheet", "PLANILHA",
          "--sheet PLANILHA   a planilha de uma pasta de trabalho (.ods, .xlsx, .xls): o nome\n"
          "                   ou a posição (1, 2, ...); sem ela, a primeira.\n",
          Into(&Options::sheet)};
}

}  // namespace ondrel::cli
