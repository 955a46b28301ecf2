#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/flag_table.h"
#include "core/json_number.h"
#include "core/number_text.h"

// What estimate and test share: the parameter named first ("mean", "difference", ...)
// and the summary statistics, kept as typed until the parameter says which it needs.
namespace ondrel::cli {

struct TypedStatistics {
  std::string what;
  std::map<std::string, std::string> values;  // by flag name

  // The text given to flag `name`, or empty when it was not given.
  std::string ValueOr(const std::string& name) const {
    const auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  }
};

// The statistics and levels a run of estimate or test read (typed, summarised from a
// table, or the default level), for --json: each flag's name without its dashes
// beside its text as a number (null for a text that is none, which the run refused).
// The estimates themselves are written by the report as the run goes; they are not
// part of the result yet.
template <class Texts>
nlohmann::json TypedStatisticsJson(const std::vector<std::string>& names, const Texts& texts) {
  nlohmann::json out = nlohmann::json::object();
  for (std::size_t i = 0; i < names.size() && i < texts.size(); ++i) {
    const auto x = ParseTypedNumber(texts[i]);
    out[names[i].substr(2)] = x ? JsonNumber(*x) : nlohmann::json(nullptr);
  }
  return out;
}

// A flag whose text is kept under its name, for Options deriving from TypedStatistics.
template <class Options>
Flag<Options> Kept(const std::string& name, const std::string& value, std::string help = {}) {
  return {name, value, std::move(help),
          [name](Options& o, const std::string& v) { o.values[name] = v; }};
}

// The statistics of the samples (their lines of help are the parameters' prose), then
// `more`, the subcommand's own rows.
template <class Options>
std::vector<Flag<Options>> StatisticFlags(std::vector<Flag<Options>> more) {
  std::vector<Flag<Options>> rows = {
      Kept<Options>("--stat", "VALOR"),  Kept<Options>("--n", "N"),
      Kept<Options>("--variance", "S2"), Kept<Options>("--y", "Y"),
      Kept<Options>("--mean1", "M1"),    Kept<Options>("--n1", "N1"),
      Kept<Options>("--mean2", "M2"),    Kept<Options>("--n2", "N2"),
      Kept<Options>("--var1", "V1"),     Kept<Options>("--var2", "V2"),
  };
  for (auto& f : more) rows.push_back(std::move(f));
  return rows;
}

// The positional argument: the parameter, once.
template <class Options>
void TakeParameter(Options& o, const std::string& v) {
  if (!o.what.empty()) throw FlagError("argumento a mais: " + v);
  o.what = v;
}

}  // namespace ondrel::cli
