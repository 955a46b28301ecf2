#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/flag_reader.h"

// A subcommand's flags as one table: each row names the flag, its value, the lines
// --help gives it and what it sets in the subcommand's options. Reading the
// arguments, the help text, the manual page and the shell completion all come from
// the rows, so a flag is written down once.
namespace ondrel::cli {

// What the documentation shows of a flag, whatever options it fills.
struct FlagDoc {
  std::string name;   // "--table"
  std::string value;  // "ARQUIVO"; empty for a switch
};

template <class Options>
struct Flag {
  using Setter = std::function<void(Options&, const std::string&)>;
  Flag(std::string n, std::string v, std::string h, Setter s, bool m = false)
      : name(std::move(n)), value(std::move(v)), help(std::move(h)), set(std::move(s)), many(m) {}

  std::string name;   // "--table"
  std::string value;  // the value's placeholder; empty: a switch, which takes none
  // Its lines in --help, heading included, as printed; empty when the help tells it
  // elsewhere (beside another flag, or in the subcommand's prose).
  std::string help;
  // Takes one value (the empty string for a switch); throws FlagError with the
  // message for the usage line when it refuses it.
  Setter set;
  // Also takes the arguments after the value up to the next flag ("--response a b").
  bool many = false;
};

template <class Options>
struct FlagTable {
  using Setter = typename Flag<Options>::Setter;
  FlagTable(std::vector<Flag<Options>> f, Setter p = {})
      : flags(std::move(f)), positional(std::move(p)) {}

  std::vector<Flag<Options>> flags;
  // Takes an argument that is no flag (a mode, a file name); none: such an argument is
  // refused as "argumento a mais".
  Setter positional;

  const Flag<Options>* Find(const std::string& name) const {
    for (const auto& f : flags) {
      if (f.name == name) return &f;
    }
    return nullptr;
  }

  // Reads every argument into `o`; throws FlagError for an unknown flag, a missing
  // value or a value a setter refuses.
  void Read(const std::vector<std::string>& args, Options& o) const {
    FlagReader reader(args);
    while (reader.Next()) {
      if (!reader.IsFlag()) {
        if (!positional) throw FlagError("argumento a mais: " + reader.Arg());
        positional(o, reader.Arg());
        continue;
      }
      const Flag<Options>* f = Find(reader.Arg());
      if (!f) throw FlagError(reader.Unknown());
      if (f->value.empty()) {
        f->set(o, std::string());
        continue;
      }
      f->set(o, reader.Value());
      if (f->many) {
        for (const std::string& more : reader.MoreValues()) f->set(o, more);
      }
    }
  }

  // Read, with the usage message of a refusal returned instead of thrown.
  std::optional<std::string> ReadError(const std::vector<std::string>& args, Options& o) const {
    try {
      Read(args, o);
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::nullopt;
  }

  // The flags' lines of --help, in the table's order.
  std::string Help() const {
    std::string text;
    for (const auto& f : flags) text += f.help;
    return text;
  }

  std::vector<FlagDoc> Docs() const {
    std::vector<FlagDoc> docs;
    for (const auto& f : flags) docs.push_back({f.name, f.value});
    return docs;
  }
};

// Setters for the common shapes of option.
template <class Options>
auto Into(std::string Options::*member) {
  return [member](Options& o, const std::string& v) { o.*member = v; };
}
template <class Options>
auto Append(std::vector<std::string> Options::*member) {
  return [member](Options& o, const std::string& v) { (o.*member).push_back(v); };
}
template <class Options>
auto Switch(bool Options::*member, bool value = true) {
  return [member, value](Options& o, const std::string&) { o.*member = value; };
}

// One character, the decimal separator of numbers written out ("--decimal-separator C").
char ReadSeparatorFlag(const std::string& value);

}  // namespace ondrel::cli
