/*
 * Keeps subcommands in one shared vector: RegisterCommand appends to it, and Commands returns it
 * in registration order.
 */
#include "cli/command_registry.h"

namespace ondrel::cli {
namespace {
// Created on first use, so static objects in other files can register before this file's own
// statics would be initialised.
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

bool RegisterCommand(Command command) {
  Registry().push_back(std::move(command));
  return true;
}

const std::vector<Command>& Commands() {
  return Registry();
}

}  // namespace ondrel::cli
