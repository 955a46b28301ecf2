#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/flag_table.h"

namespace ondrel::cli {

// Exit statuses of ondrel-batch.
inline constexpr int kDone = 0;
inline constexpr int kRefused = 1;  // the analysis refused its input (its error flag)
inline constexpr int kBadUsage = 2;

// What a subcommand's run gives back: main writes the report to standard output (and
// to the RTF file of --rtf). Messages went to standard error as they came.
struct Outcome {
  Outcome(int s = kDone, std::string r = {}) : status(s), report(std::move(r)) {}  // NOLINT
  int status;
  std::string report;
  // The typed result for --json: an object whose members ("input", "seed", "result",
  // as docs/schema/ondrel-batch.schema.json gives them for the subcommand) main puts
  // beside the status and the messages. Empty when the run stopped before it had one.
  nlohmann::json json = nlohmann::json::object();
};

struct Command {
  std::string name;
  std::string synopsis;  // one line for the general --help
  std::string help;      // the whole text for "ondrel-batch NAME --help"
  std::vector<FlagDoc> flags;
  std::vector<std::string> modes;  // the words that may follow the name ("crd", "binomial")
  std::function<Outcome(const std::vector<std::string>& args)> run;
  bool writesReport = true;  // false: "--rtf FILE" does not apply
};

// Every subcommand, in the order the general --help lists them (command_table.cpp).
const std::vector<Command>& Commands();

}  // namespace ondrel::cli
