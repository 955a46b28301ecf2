#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What every subcommand's flag loop shares: the walk over the arguments, taking a
// flag's value, and the messages for a missing value and an unknown flag. Each
// subcommand keeps its own flags, checks and order of checks.
namespace ondrel::cli {

// A flag without its value; what() is the message for the subcommand's usage line.
class FlagError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class FlagReader {
 public:
  explicit FlagReader(const std::vector<std::string>& args) : args_(args) {}

  // Moves to the next argument not yet taken; false when none is left.
  bool Next();
  // The argument Next() moved to (a flag, or a positional argument).
  const std::string& Arg() const { return args_[current_]; }
  // The argument starts with "--".
  bool IsFlag() const { return Arg().rfind("--", 0) == 0; }
  // Another argument follows (the value the current flag would take).
  bool HasValue() const { return next_ < args_.size(); }
  // Takes the next argument as the current flag's value. Throws FlagError
  // "falta o valor de FLAG" when there is none.
  std::string Value();
  // Takes the arguments after the value up to the next one starting with "--" (a
  // flag that takes several values, "--response a b c").
  std::vector<std::string> MoreValues();

  // "falta o valor de FLAG" and "opção desconhecida: FLAG" for the current argument.
  std::string MissingValue() const { return "falta o valor de " + Arg(); }
  std::string Unknown() const { return "opção desconhecida: " + Arg(); }

 private:
  const std::vector<std::string>& args_;
  std::size_t current_ = 0;
  std::size_t next_ = 0;
};

// A whole number of decimal digits only (no sign, no spaces), up to 2^64 - 1.
std::optional<std::uint64_t> ReadWholeNumber(const std::string& text);

}  // namespace ondrel::cli
