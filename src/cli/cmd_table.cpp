// ondrel-batch table binomial|poisson: the whole distribution tables of the
// probability calculators, as the calculator's "Distribuição de probabilidade"
// button appends them after the selector's title line.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "calculators/calculators.h"
#include "cli/commands.h"
#include "cli/stderr_prompter.h"
#include "core/errors.h"
#include "core/json_number.h"
#include "core/locale_separator.h"
#include "core/prompter.h"

namespace ondrel::cli {
namespace {

constexpr const char* kUsage =
    "Uso: ondrel-batch table binomial N P [--no] [--decimal-separator C]\n"
    "       ondrel-batch table poisson K [--decimal-separator C]\n";

constexpr const char* kAbout =
    "\n"
    "Tabela da distribuição de probabilidade, como o botão \"Distribuição de\n"
    "probabilidade\" das calculadoras a escreve: P(Y = y) e P(Y <= y) para cada y.\n\n"
    "binomial N P   N ensaios (inteiro de 1 a 20000000) com probabilidade de sucesso P\n"
    "               (0 < P < 1).\n"
    "               Linhas com P(Y = y) < 1e-18 são omitidas; a tabela pára quando\n"
    "               P(Y <= y) chega a 1 - 2^-63.\n"
    "poisson K      média 0 < K <= 10000000. Linhas com P(Y = y) < 1e-18 são\n"
    "               omitidas; a tabela pára na primeira linha com P(Y > y) < 1e-15,\n"
    "               ou após 1000000 valores de y, e diz qual das duas.\n\n";

constexpr const char* kClosing =
    "\n"
    "Os números digitados aceitam \".\" ou \",\" decimal. O relatório vai para a saída\n"
    "padrão; as mensagens, para a saída de erro. Estado de saída: 0 concluído,\n"
    "1 valores recusados, 2 uso incorreto.\n";

// The positional arguments keep their typed order, with the distribution's name first. The
// separator's default is asked for each time an Options is made, and --decimal-separator
// overwrites it.
struct Options {
  std::vector<std::string> positional;
  bool yes = true;
  char separator = DefaultDecimalSeparator();
};

// The second constructor argument receives whatever does not start with "--". In "binomial 10 0.5"
// all three words go to positional, and so would "-5", since a single dash does not make a flag.
const FlagTable<Options>& Flags() {
  static const FlagTable<Options> table{
      {
          {"--no", "",
           "--no           responde \"Não\" à pergunta feita quando N > 1000 (o padrão é "
           "\"Sim\").\n",
           Switch(&Options::yes, false)},
          {"--decimal-separator", "C",
           "--decimal-separator C  separador decimal dos números\n                       (padrão: "
           "o do "
           "idioma do sistema, LC_ALL, LC_NUMERIC ou LANG).\n",
           [](Options& o, const std::string& v) { o.separator = ReadSeparatorFlag(v); }},
      },
      [](Options& o, const std::string& v) { o.positional.push_back(v); }};
  return table;
}

// Gives the status for bad usage, which converts to an Outcome with no report when Run returns it.
int Usage(const std::string& message) {
  std::cerr << "ondrel-batch table: " << message << "\n" << kUsage;
  return kBadUsage;
}

// Chooses the calculator by the first positional argument and hands it the numbers as text. The
// calculator returns the printed table as a block and passes the same run's rows to a sink, from
// which the JSON result is built.
Outcome Run(const std::vector<std::string>& args) {
  Options o;
  if (const auto problem = Flags().ReadError(args, o)) return Usage(*problem);
  const std::vector<std::string>& positional = o.positional;
  const bool yes = o.yes;
  const char sep = o.separator;
  if (positional.empty()) return Usage("falta a distribuição (binomial ou poisson)");
  StderrPrompter prompter(yes, true);  // the answer to --yes/--no is written too
  // Stays empty when the calculator gives no table, which is tested after the try block.
  std::optional<std::string> block;
  std::string title;
  // Made an array explicitly, so that a table without rows is written as [] and not as null.
  nlohmann::json rows = nlohmann::json::array();
  // The sink holds rows by reference, so rows must outlive the calculator call and may be moved
  // from only after it.
  const calculators::TableRowSink row = [&rows](long long y, Extended p, Extended cumulative) {
    rows.push_back({{"y", y}, {"p", JsonNumber(p)}, {"cumulative", JsonNumber(cumulative)}});
  };
  // A RuntimeFault from the calculators becomes a message and kRefused; other exceptions pass
  // through to the caller. The usage returns inside the block leave Run directly.
  try {
    if (positional[0] == "binomial") {
      // The count includes the distribution's own name, so "binomial 10 0.5" has size 3 and
      // "poisson 4" below has size 2.
      if (positional.size() != 3) return Usage("binomial espera N P");
      calculators::BinomialFields f;
      f.n = positional[1];
      f.P = positional[2];
      title = calculators::TitleLine(calculators::Distribution::Binomial);
      block = calculators::BinomialTable(f, sep, prompter, {}, row);
    } else if (positional[0] == "poisson") {
      if (positional.size() != 2) return Usage("poisson espera K");
      calculators::PoissonFields f;
      f.k = positional[1];
      title = calculators::TitleLine(calculators::Distribution::Poisson);
      block = calculators::PoissonTable(f, sep, prompter, {}, row);
    } else {
      return Usage("distribuição desconhecida: " + positional[0]);
    }
  } catch (const RuntimeFault& e) {
    std::cerr << e.what() << "\n";
    return kRefused;
  }
  // Rows already collected by the sink are dropped here, so a refused run carries no partial
  // result.
  if (!block) return kRefused;
  // The title and the block are joined with a carriage return and newline, and the title is not
  // part of the JSON.
  Outcome outcome{kDone, title + "\r\n" + *block};
  // The parameters as typed: the calculators read them with either separator.
  nlohmann::json parameters = positional[0] == "binomial"
                                  ? nlohmann::json{{"n", positional[1]}, {"p", positional[2]}}
                                  : nlohmann::json{{"k", positional[1]}};
  // The rows are moved because a long table would be costly to copy. The sink still refers to them
  // but is not called again.
  outcome.json["result"] = {{"distribution", positional[0]},
                            {"parameters", std::move(parameters)},
                            {"rows", std::move(rows)}};
  return outcome;
}

}  // namespace

// The modes listed here feed the shell completion, while Run compares the names itself. A new
// distribution has to be added in both places and in the help texts.
Command TableCommand() {
  return {"table",
          "tabelas das distribuições binomial e de Poisson",
          std::string(kUsage) + kAbout + Flags().Help() + kClosing,
          Flags().Docs(),
          {"binomial", "poisson"},
          Run};
}

}  // namespace ondrel::cli
