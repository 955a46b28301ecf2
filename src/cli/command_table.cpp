#include "cli/commands.h"

namespace ondrel::cli {

// The subcommands of ondrel-batch, in the order the general --help lists them. A new
// subcommand adds its file, its line in commands.h and its row here.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      AnovaCommand(),         BootstrapCommand(),  ConvertCommand(),   DescriptiveCommand(),
      DesignCommand(),        EstimateCommand(),   EvalCommand(),      KernelCommand(),
      NonparametricCommand(), RegressionCommand(), SelectionCommand(), ShapiroCommand(),
      TableCommand(),         TestCommand(),
  };
  return commands;
}

}  // namespace ondrel::cli
