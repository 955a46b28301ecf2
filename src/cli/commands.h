#pragma once

#include "cli/command.h"

// Each subcommand's file makes its entry of the table in command_table.cpp.
namespace ondrel::cli {

Command AnovaCommand();
Command BootstrapCommand();
Command ConvertCommand();
Command DescriptiveCommand();
Command DesignCommand();
Command EstimateCommand();
Command EvalCommand();
Command KernelCommand();
Command NonparametricCommand();
Command RegressionCommand();
Command SelectionCommand();
Command ShapiroCommand();
Command TableCommand();
Command TestCommand();

}  // namespace ondrel::cli
