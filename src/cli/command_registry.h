#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ondrel::cli {

// Exit statuses of ondrel-batch.
inline constexpr int kDone = 0;
inline constexpr int kRefused = 1;  // the analysis refused its input (its error flag)
inline constexpr int kBadUsage = 2;

struct Command {
  std::string name;
  std::string synopsis;  // one line for the general --help
  std::string help;      // the whole text for "ondrel-batch NAME --help"
  std::function<int(const std::vector<std::string>& args)> run;
  bool writesReport = true;  // false: "--rtf FILE" does not apply
};

// Registers a subcommand; used from a static object in the subcommand's file.
bool RegisterCommand(Command command);
const std::vector<Command>& Commands();

}  // namespace ondrel::cli
