// ondrel-batch shapiro: the three actions of the Shapiro-Wilk menu without a window.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "cli/table_flags.h"
#include "cli/table_loading.h"
#include "core/number_text.h"
#include "core/scripted_prompter.h"
#include "normality/shapiro_json.h"
#include "normality/shapiro_report.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

// Shown after each usage error by Usage() and also placed at the head of the --help text, so both
// change together.
constexpr const char* kUsage =
    "Uso: ondrel-batch shapiro --table ARQUIVO --column NOME [--column NOME]...\n"
    "   ou: ondrel-batch shapiro --coefficients N\n"
    "   ou: ondrel-batch shapiro --probability W:N\n";

constexpr const char* kAbout =
    "\n"
    "Teste W de Shapiro-Wilk (algoritmo AS R94).\n\n";

constexpr const char* kClosing =
    "\n"
    "O relatório vai para a saída padrão; as mensagens, para a saída de erro. Estado de\n"
    "saída: 0 concluído, 1 análise recusada, 2 uso incorreto.\n";

// Every member starts empty, and Run reads an empty string as a flag that was not given. A flag
// typed with an empty value therefore counts as absent.
struct Options {
  std::string table, sheet, coefficients, probability;
  std::vector<std::string> columns;
};

// Built on the first call and shared by Run and ShapiroCommand, so parsing, help and docs use the
// same rows. The --column row has an empty help text because the lines of --table already describe
// it.
const FlagTable<Options>& Flags() {
  static const FlagTable<Options> table{{
      TableFlag<Options>(
          "--table ARQUIVO --column NOME\n"
          "                   testa cada coluna numérica NOME da tabela (repetida para várias;\n"
          "                   na ordem da tabela; colunas de texto não dão linha). Células\n"
          "                   vazias ficam de fora e n diz quantos valores foram usados.\n"),
      SheetFlag<Options>(),
      {"--column", "NOME", "", Append(&Options::columns)},
      {"--coefficients", "N",
       "--coefficients N   lista os coeficientes a(i) para uma amostra de tamanho N\n"
       "                   (1 a 1000000).\n",
       Into(&Options::coefficients)},
      {"--probability", "W:N",
       "--probability W:N  a probabilidade de W (0 a 1, \".\" como separador decimal) numa\n"
       "                   amostra de tamanho N.\n",
       Into(&Options::probability)},
  }};
  return table;
}

// The int it returns converts implicitly to an Outcome with an empty report, which lets Run write
// return Usage(...) directly.
int Usage(const std::string& message) {
  std::cerr << "ondrel-batch shapiro: " << message << "\n" << kUsage;
  return kBadUsage;
}

// Each text is copied because its carriage returns are rewritten as newlines, which keeps the
// lines of a message apart on a terminal.
void PrintMessages(const ScriptedPrompter& p) {
  for (std::string m : p.Texts()) {
    for (char& c : m) {
      if (c == '\r') c = '\n';
    }
    std::cerr << m << "\n";
  }
}

Outcome Run(const std::vector<std::string>& args) {
  Options o;
  if (const auto problem = Flags().ReadError(args, o)) return Usage(*problem);
  const std::string& tablePath = o.table;
  const std::string& coefficients = o.coefficients;
  const std::string& probability = o.probability;
  const std::vector<std::string>& columns = o.columns;
  // Each comparison adds 0 or 1. With --table and --probability together the sum is 2, with no
  // action it is 0, and both are refused; exactly one action must remain.
  const int actions = !tablePath.empty() + !coefficients.empty() + !probability.empty();
  if (actions != 1) return Usage("escolha uma ação: --table, --coefficients ou --probability");
  ScriptedPrompter prompter;
  // Starts as refused, and a branch replaces it when it has a result. An analysis that returns
  // nothing thus ends with kRefused, its messages still printed at the end.
  Outcome outcome{kRefused};
  if (!coefficients.empty()) {
    const auto n = ParseWholeNumber(coefficients);
    if (!n) return Usage("N inválido: " + coefficients);
    if (const auto a = normality::RunShapiroCoefficients(*n, prompter)) {
      // The assignment replaces the whole Outcome, json included, so the json members must be set
      // after it.
      outcome = {kDone, normality::ShapiroCoefficientsText(*n, *a)};
      outcome.json["result"] = normality::ShapiroCoefficientsJson(*n, *a);
    }
  } else if (!probability.empty()) {
    // Splits at the first colon: "0.95:20" gives W from "0.95" and N from "20". A second colon
    // would stay in the text read as N.
    const auto colon = probability.find(':');
    if (colon == std::string::npos) return Usage("--probability espera W:N");
    const auto w = ParseTypedNumber(probability.substr(0, colon));
    const auto n = ParseWholeNumber(probability.substr(colon + 1));
    if (!w || !n) return Usage("--probability espera W:N: " + probability);
    if (const auto res = normality::RunShapiroProbability(*n, *w, prompter)) {
      outcome = {kDone, normality::ShapiroProbabilityText(*n, *w, *res)};
      outcome.json["result"] = normality::ShapiroProbabilityJson(*n, *w, *res);
    }
  } else {
    if (columns.empty()) return Usage("falta --column");
    std::vector<std::string> readerNotes;
    std::optional<Table> loaded = LoadAnalysisTable(tablePath, readerNotes, o.sheet);
    // Leaving here skips PrintMessages, which loses nothing: the prompter has not been handed to
    // any analysis yet.
    if (!loaded) return kRefused;
    Table table = std::move(*loaded);
    std::vector<std::size_t> cols;
    // All names are resolved before any test runs, so one unknown name refuses the whole command
    // instead of giving a partial report.
    for (const auto& name : columns) {
      const long c = table.FindColumn(name);
      // The sign must be checked before the cast below, since a negative index turned into
      // std::size_t would become a huge column number.
      if (c < 0) return Usage("variável inexistente: " + name);
      cols.push_back(static_cast<std::size_t>(c));
    }
    const auto results = normality::RunShapiroColumns(table, cols, prompter);
    // Notes from reading the table come before the results in the report. This branch ends with
    // kDone without looking into the results.
    outcome = {kDone, ReaderNotesReportText(readerNotes) + normality::ShapiroColumnsText(results)};
    outcome.json["input"] = {{"table", tablePath}, {"records", table.RecordCount()}};
    outcome.json["result"] = normality::ShapiroColumnsJson(results);
  }
  // Reached by refused and completed analyses alike, so the reason for a refusal gets to standard
  // error. The usage errors above return earlier.
  PrintMessages(prompter);
  return outcome;
}

}  // namespace

// The list of modes is empty because the three actions are chosen by flags, not by a word after
// the subcommand's name.
Command ShapiroCommand() {
  return {"shapiro",
          "teste W de Shapiro-Wilk: colunas de uma tabela, coeficientes a(i), probabilidade de W",
          std::string(kUsage) + kAbout + Flags().Help() + kClosing,
          Flags().Docs(),
          {},
          Run};
}

}  // namespace ondrel::cli
