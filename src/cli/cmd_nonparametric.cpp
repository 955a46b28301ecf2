// ondrel-batch nonparametric: Kruskal-Wallis, or Friedman with --block, without a
// window. The flags fill the request the dialog fills, and the report is the one the
// start-up report window receives.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/table_flags.h"
#include "cli/table_loading.h"
#include "core/locale_separator.h"
#include "nonparametric/nonparametric_engine.h"
#include "nonparametric/nonparametric_json.h"
#include "nonparametric/nonparametric_messages.h"
#include "nonparametric/nonparametric_report.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

using namespace ondrel::nonparametric;

// Printed after a usage error and again as the first part of the help that NonparametricCommand
// joins.
constexpr const char* kUsage =
    "Uso: ondrel-batch nonparametric --table ARQUIVO --class NOME --response NOME\n"
    "       [--block NOME] [--alpha A] [--sheet PLANILHA]\n";

constexpr const char* kAbout =
    "\n"
    "Testes não paramétricos de tratamentos pelos postos da resposta.\n\n";

constexpr const char* kClosing =
    "\n"
    "Kruskal-Wallis: H e H corrigido para empates, com a probabilidade da\n"
    "qui-quadrado com k - 1 graus de liberdade; as médias dos postos comparadas pelo t\n"
    "de Conover (com a variância dos postos corrigida para empates e N - k graus de\n"
    "liberdade). Friedman: a estatística e a corrigida para empates, com a\n"
    "probabilidade da qui-quadrado e o F de Conover; as somas dos postos comparadas\n"
    "pelo t de Conover para blocos ((b - 1)(k - 1) graus de liberdade). Os tratamentos\n"
    "que não diferem entre si recebem um mesmo rótulo (a1, a2, ...).\n\n"
    "Registros com a classificação, o bloco ou a resposta vazia (ou não finita) são\n"
    "omitidos, e o relatório diz quantos. O relatório vai para a saída padrão; as\n"
    "mensagens, para a saída de erro. Estado de saída: 0 concluído, 1 análise\n"
    "recusada, 2 uso incorreto.\n";

// The values as typed. Alpha stays text so that an error can quote it, and its default takes the
// same path through ReadAlpha as a typed level.
struct Options {
  std::string table, sheet, className, response, block, alpha = "0.05";
};

int Usage(const std::string& message) {
  std::cerr << "ondrel-batch nonparametric: " << message << "\n" << kUsage;
  return kBadUsage;
}

// Messages may separate their lines with '\r'; on a terminal these would overwrite one another, so
// they are turned into '\n' in the local copy.
void Show(std::string text) {
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  std::cerr << text << "\n";
}

// The setters listed here just store text. Missing names are caught in Parse, while the level and
// the column names are checked in Run.
const FlagTable<Options>& Flags() {
  static const FlagTable<Options> table{{
      TableFlag<Options>("--table ARQUIVO   tabela a analisar (.fdt, .csv, .ods, .xlsx, .xls).\n"),
      SheetFlag<Options>(),
      {"--class", "NOME",
       "--class NOME      coluna de classificação (os tratamentos), de texto ou numérica.\n",
       Into(&Options::className)},
      {"--response", "NOME", "--response NOME   coluna numérica da resposta.\n",
       Into(&Options::response)},
      {"--block", "NOME",
       "--block NOME      coluna dos blocos: faz o teste de Friedman, que exige blocos\n"
       "                  completos (um registro de cada tratamento em cada bloco). Sem\n"
       "                  ela, o teste é o de Kruskal-Wallis.\n",
       Into(&Options::block)},
      {"--alpha", "A",
       "--alpha A         nível de significância das comparações múltiplas (0.05), maior\n"
       "                  que 0 e menor que 1 (\".\" ou \",\" decimal).\n",
       Into(&Options::alpha)},
  }};
  return table;
}

// Reports the first required flag that is missing. --block is not among them, since leaving it out
// is how Kruskal-Wallis is chosen.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  Options o;
  if (const auto problem = Flags().ReadError(args, o)) {
    error = *problem;
    return std::nullopt;
  }
  if (o.table.empty()) {
    error = "falta --table";
  } else if (o.className.empty()) {
    error = "falta --class";
  } else if (o.response.empty()) {
    error = "falta --response";
  }
  // Success is judged by error still being empty, so the caller must pass in an empty string, as
  // Run does.
  if (!error.empty()) return std::nullopt;
  return o;
}

Outcome Run(const std::vector<std::string>& args) {
  std::string error;
  const auto parsed = Parse(args, error);
  if (!parsed) return Usage(error);
  const Options& o = *parsed;
  NonparametricRequest request;
  request.fileName = o.table;
  // This command has no flag for the separator; it comes from the system's locale.
  request.decimalSeparator = DefaultDecimalSeparator();
  // Read before the table, so a bad level is reported without waiting for the file to load.
  const auto alpha = ReadAlpha(o.alpha);
  if (!alpha) return Usage(std::string(kAlphaMessage) + ": " + o.alpha);
  request.alpha = *alpha;

  std::vector<std::string> readerNotes;
  std::optional<Table> loaded = LoadAnalysisTable(o.table, readerNotes, o.sheet);
  if (!loaded) return kRefused;
  const Table table = std::move(*loaded);
  // Turns FindColumn's negative result into an empty optional before the cast to an unsigned
  // index.
  const auto column = [&](const std::string& name) -> std::optional<std::size_t> {
    const long c = table.FindColumn(name);
    if (c < 0) return std::nullopt;
    return static_cast<std::size_t>(c);
  };
  // Checks the three names in one pass, skipping an empty --block. The dereferences below depend
  // on this loop: without it an unknown class or response name would dereference an empty
  // optional.
  for (const std::string* name : {&o.className, &o.response, &o.block}) {
    if (!name->empty() && !column(*name)) return Usage("coluna inexistente: " + *name);
  }
  request.classColumn = *column(o.className);
  request.responseColumn = *column(o.response);
  // Stays unset without --block. A given name was found above, so here the optional holds an
  // index.
  if (!o.block.empty()) request.blockColumn = column(o.block);

  const NonparametricResult result = RunNonparametric(request, table);
  // Starts as refused and is replaced only when the engine gives no refusal text. On a refusal the
  // reason goes to the error stream and no report text is set.
  Outcome outcome{kRefused};
  if (!result.refusal.empty()) {
    Show(result.refusal);
  } else {
    // Assigns a whole new Outcome, so the JSON must be filled after it; fields set earlier would
    // be lost.
    outcome = {kDone,
               ReaderNotesReportText(readerNotes) + WriteNonparametricReport(request, result)};
  }
  // Filled for refused analyses as well, so a JSON reader still gets the input and the result.
  outcome.json["input"] = {{"table", o.table}, {"records", table.RecordCount()}};
  outcome.json["result"] = NonparametricResultJson(result);
  return outcome;
}

}  // namespace

// Run is handed over as a function, and the help and docs come from the same flag table that Run
// parses with.
Command NonparametricCommand() {
  return {"nonparametric",
          "testes de Kruskal-Wallis e de Friedman (com --block), com comparações dos postos",
          std::string(kUsage) + kAbout + Flags().Help() + kClosing,
          Flags().Docs(),
          {},
          Run};
}

}  // namespace ondrel::cli
