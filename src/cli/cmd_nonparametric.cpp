// ondrel-batch nonparametric: Kruskal-Wallis, or Friedman with --block, without a
// window. The flags fill the request the dialog fills, and the report is the one the
// start-up report window receives.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_registry.h"
#include "cli/flag_reader.h"
#include "cli/table_loading.h"
#include "core/locale_separator.h"
#include "nonparametric/nonparametric_engine.h"
#include "nonparametric/nonparametric_messages.h"
#include "nonparametric/nonparametric_report.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

using namespace ondrel::nonparametric;

constexpr const char* kUsage =
    "Uso: ondrel-batch nonparametric --table ARQUIVO --class NOME --response NOME\n"
    "       [--block NOME] [--alpha A]\n";

constexpr const char* kHelp =
    "\n"
    "Testes não paramétricos de tratamentos pelos postos da resposta.\n\n"
    "--table ARQUIVO   tabela a analisar (.fdt, .csv, .ods, .xlsx, .xls).\n"
    "--class NOME      coluna de classificação (os tratamentos), de texto ou numérica.\n"
    "--response NOME   coluna numérica da resposta.\n"
    "--block NOME      coluna dos blocos: faz o teste de Friedman, que exige blocos\n"
    "                  completos (um registro de cada tratamento em cada bloco). Sem\n"
    "                  ela, o teste é o de Kruskal-Wallis.\n"
    "--alpha A         nível de significância das comparações múltiplas (0.05), maior\n"
    "                  que 0 e menor que 1 (\".\" ou \",\" decimal).\n\n"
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

struct Options {
  std::string table, className, response, block, alpha = "0.05";
};

int Usage(const std::string& message) {
  std::cerr << "ondrel-batch nonparametric: " << message << "\n" << kUsage;
  return kBadUsage;
}

void Show(std::string text) {
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  std::cerr << text << "\n";
}

std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  Options o;
  FlagReader flags(args);
  try {
    while (flags.Next()) {
      const std::string& a = flags.Arg();
      if (a == "--table") {
        o.table = flags.Value();
      } else if (a == "--class") {
        o.className = flags.Value();
      } else if (a == "--response") {
        o.response = flags.Value();
      } else if (a == "--block") {
        o.block = flags.Value();
      } else if (a == "--alpha") {
        o.alpha = flags.Value();
      } else {
        error = flags.Unknown();
        return std::nullopt;
      }
    }
  } catch (const FlagError& e) {
    error = e.what();
    return std::nullopt;
  }
  if (o.table.empty()) {
    error = "falta --table";
  } else if (o.className.empty()) {
    error = "falta --class";
  } else if (o.response.empty()) {
    error = "falta --response";
  }
  if (!error.empty()) return std::nullopt;
  return o;
}

int Run(const std::vector<std::string>& args) {
  std::string error;
  const auto parsed = Parse(args, error);
  if (!parsed) return Usage(error);
  const Options& o = *parsed;
  NonparametricRequest request;
  request.fileName = o.table;
  request.decimalSeparator = DefaultDecimalSeparator();
  const auto alpha = ReadAlpha(o.alpha);
  if (!alpha) return Usage(std::string(kAlphaMessage) + ": " + o.alpha);
  request.alpha = *alpha;

  std::vector<std::string> readerNotes;
  std::optional<Table> loaded = LoadAnalysisTable(o.table, readerNotes);
  if (!loaded) return kRefused;
  const Table table = std::move(*loaded);
  const auto column = [&](const std::string& name) -> std::optional<std::size_t> {
    const long c = table.FindColumn(name);
    if (c < 0) return std::nullopt;
    return static_cast<std::size_t>(c);
  };
  for (const std::string* name : {&o.className, &o.response, &o.block}) {
    if (!name->empty() && !column(*name)) return Usage("coluna inexistente: " + *name);
  }
  request.classColumn = *column(o.className);
  request.responseColumn = *column(o.response);
  if (!o.block.empty()) request.blockColumn = column(o.block);

  const NonparametricResult result = RunNonparametric(request, table);
  if (!result.refusal.empty()) {
    Show(result.refusal);
    return kRefused;
  }
  std::cout << ReaderNotesReportText(readerNotes) << WriteNonparametricReport(request, result);
  std::cout.flush();
  return kDone;
}

const bool registered = RegisterCommand({
    "nonparametric",
    "testes de Kruskal-Wallis e de Friedman (com --block), com comparações dos postos",
    std::string(kUsage) + kHelp,
    Run,
});

}  // namespace
}  // namespace ondrel::cli
