// ondrel-batch regression and selection: the linear regression and the model
// selection without a window. The flags fill the same requests the dialogs fill.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_registry.h"
#include "cli/flag_reader.h"
#include "cli/table_loading.h"
#include "core/locale_separator.h"
#include "regression/regression_run.h"
#include "table/file_access.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

using namespace ondrel::regression;

constexpr const char* kRegressionUsage =
    "Uso: ondrel-batch regression --table ARQUIVO --term EXPR [--term EXPR]...\n"
    "       --response NOME [--response NOME]...\n"
    "       [--show type1,type2,partial,xtx,inverse,predicted,standardized]\n"
    "       [--estimates ARQUIVO.tsv] [--decimal-separator C] [--timing]\n";

constexpr const char* kRegressionHelp =
    "\n"
    "Regressão linear múltipla (sempre com intercepto) de cada resposta nos termos dados.\n\n"
    "--table ARQUIVO    a tabela (.fdt, .csv, .ods, .xlsx, ...).\n"
    "--term EXPR        um termo do modelo: expressão nas colunas da tabela com + - * / ^\n"
    "                   e parênteses, como x, x^2, x*z, (x-10)/2 ou y = x*2. Os nomes são\n"
    "                   os das colunas, inteiros. O sinal unário prende mais que ^:\n"
    "                   -x^2 é (-x)^2. Repetida para cada termo, na ordem do modelo.\n"
    "--response NOME    uma variável resposta (coluna numérica); as respostas são\n"
    "                   analisadas na ordem das colunas.\n"
    "--show LISTA       seções opcionais, separadas por vírgula: type1 (SQ tipo I),\n"
    "                   type2 (SQ tipo II), partial (R^2 parciais e semi-parciais),\n"
    "                   xtx (X'X), inverse (X'X inversa), predicted (valores preditos e\n"
    "                   residuais), standardized (coeficientes padronizados).\n"
    "--estimates ARQ    grava também, separadas por tabulação, resposta, termo,\n"
    "                   estimativa, erro padrão, t e P com 17 algarismos significativos,\n"
    "                   só quando a análise termina (uma análise recusada não toca o\n"
    "                   arquivo), por inteiro ou nada (arquivo temporário renomeado).\n"
    "--decimal-separator C  separador decimal do total não corrigido\n"
    "                       (padrão: o do idioma do sistema, LC_ALL, LC_NUMERIC ou LANG).\n"
    "--timing           escreve na saída de erro os tempos de leitura e de análise.\n\n"
    "Registros com célula vazia numa coluna usada pelo modelo ficam de fora, e o\n"
    "relatório diz quantos. O relatório vai para a saída padrão; as mensagens, para a\n"
    "saída de erro. Estado de saída: 0 concluído, 1 análise recusada, 2 uso incorreto.\n";

constexpr const char* kSelectionUsage =
    "Uso: ondrel-batch selection --table ARQUIVO --term EXPR [--term EXPR]...\n"
    "       --response NOME [--response NOME]... --method forward|backward|stepwise\n"
    "       [--entry ALFA] [--stay ALFA] [--decimal-separator C] [--timing]\n";

constexpr const char* kSelectionHelp =
    "\n"
    "Seleção de modelos de regressão pelo teste F parcial de cada termo.\n\n"
    "--table, --term, --response, --decimal-separator  como em regression; os termos\n"
    "                   são os candidatos.\n"
    "--method M         backward (eliminação), forward (seleção progressiva) ou\n"
    "                   stepwise (progressiva com retirada).\n"
    "--entry ALFA       nível de significância de entrada (0.05), forward e stepwise.\n"
    "--stay ALFA        nível de significância de permanência (0.05), backward e\n"
    "                   stepwise. Os níveis aceitam \".\" ou \",\" e são impressos como\n"
    "                   digitados.\n"
    "--timing           escreve na saída de erro os tempos de leitura e de seleção.\n\n"
    "Cada passo é relatado na saída padrão. Estado de saída: 0 concluído, 1 análise\n"
    "recusada, 2 uso incorreto.\n";

struct Common {
  std::string table;
  std::vector<std::string> terms;
  std::vector<std::string> responses;
  char decimalSeparator = DefaultDecimalSeparator();
};

int Usage(const char* command, const char* usage, const std::string& message) {
  std::cerr << "ondrel-batch " << command << ": " << message << "\n" << usage;
  return kBadUsage;
}

// Reads the flags shared by both subcommands; `extra` takes the others and returns
// false for an unknown one.
std::optional<std::string> ParseFlags(
    const std::vector<std::string>& args, Common& c,
    const std::function<bool(const std::string&, const std::string&)>& extra,
    const std::vector<std::string>& bare = {}) {
  FlagReader flags(args);
  while (flags.Next()) {
    const std::string& flag = flags.Arg();
    if (std::find(bare.begin(), bare.end(), flag) != bare.end()) {
      if (!extra(flag, "")) return flags.Unknown();
      continue;
    }
    if (!flags.HasValue()) return flags.MissingValue();
    const std::string value = flags.Value();
    if (flag == "--table") {
      c.table = value;
    } else if (flag == "--term") {
      c.terms.push_back(value);
    } else if (flag == "--response") {
      c.responses.push_back(value);
    } else if (flag == "--decimal-separator") {
      if (value.size() != 1) return "separador decimal deve ser um caractere";
      c.decimalSeparator = value[0];
    } else if (!extra(flag, value)) {
      return flags.Unknown();
    }
  }
  if (c.table.empty()) return "falta --table";
  if (c.terms.empty()) return "falta --term";
  if (c.responses.empty()) return "falta --response";
  return std::nullopt;
}

void ShowMessages(const std::vector<std::string>& messages) {
  for (std::string m : messages) {
    for (char& ch : m) {
      if (ch == '\r') ch = '\n';
    }
    std::cerr << m << "\n";
  }
}

int RunRegressionCommand(const std::vector<std::string>& args) {
  Common common;
  RegressionRequest request;
  std::string estimates;
  bool timing = false;
  std::string badShow;
  const auto error = ParseFlags(args, common,
                                [&](const std::string& flag, const std::string& value) {
                                  if (flag == "--timing") {
                                    timing = true;
                                  } else if (flag == "--estimates") {
                                    estimates = value;
                                  } else if (flag == "--show") {
                                    std::size_t start = 0;
                                    while (start <= value.size()) {
                                      const std::size_t comma =
                                          std::min(value.find(',', start), value.size());
                                      const std::string item = value.substr(start, comma - start);
                                      ReportOptions& o = request.options;
                                      if (item == "type1")
                                        o.typeI = true;
                                      else if (item == "type2")
                                        o.typeII = true;
                                      else if (item == "partial")
                                        o.partialR2 = true;
                                      else if (item == "xtx")
                                        o.xtx = true;
                                      else if (item == "inverse")
                                        o.inverse = true;
                                      else if (item == "predicted")
                                        o.predicted = true;
                                      else if (item == "standardized")
                                        o.standardized = true;
                                      else if (!item.empty())
                                        badShow = item;
                                      start = comma + 1;
                                    }
                                  } else {
                                    return false;
                                  }
                                  return true;
                                },
                                {"--timing"});
  if (error) return Usage("regression", kRegressionUsage, *error);
  if (!badShow.empty())
    return Usage("regression", kRegressionUsage, "seção desconhecida: " + badShow);
  request.terms = common.terms;
  request.responses = common.responses;
  request.decimalSeparator = common.decimalSeparator;

  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::string> readerNotes;
  const auto table = LoadAnalysisTable(common.table, readerNotes);
  if (!table) return kRefused;
  const auto t1 = std::chrono::steady_clock::now();
  Report report;
  report.Append(ReaderNotesReportText(readerNotes));
  const RegressionOutcome outcome = RunRegression(*table, request, report);
  std::cout << report.Text();
  std::cout.flush();
  ShowMessages(outcome.messages);
  // A refused analysis leaves an existing estimates file as it was.
  if (!estimates.empty() && outcome.ok) {
    try {
      WriteWholeFile(estimates, EstimatesTable(outcome.fits));
    } catch (const std::exception& e) {
      std::cerr << "Erro ao gravar " << estimates << ": " << e.what() << "\n";
      return kRefused;
    }
  }
  if (timing) {
    const auto t2 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "registros: %zu\nleitura: %.3f s\nanálise e relatório: %.3f s\n",
                 table->RecordCount(), std::chrono::duration<double>(t1 - t0).count(),
                 std::chrono::duration<double>(t2 - t1).count());
  }
  return outcome.ok ? kDone : kRefused;
}

int RunSelectionCommand(const std::vector<std::string>& args) {
  Common common;
  SelectionRequest request;
  bool haveMethod = false;
  bool timing = false;
  std::string badMethod;
  const auto error = ParseFlags(args, common,
                                [&](const std::string& flag, const std::string& value) {
                                  if (flag == "--timing") {
                                    timing = true;
                                  } else if (flag == "--method") {
                                    haveMethod = true;
                                    if (value == "backward")
                                      request.method = SelectionMethod::kBackward;
                                    else if (value == "forward")
                                      request.method = SelectionMethod::kForward;
                                    else if (value == "stepwise")
                                      request.method = SelectionMethod::kStepwise;
                                    else
                                      badMethod = value;
                                  } else if (flag == "--entry") {
                                    request.entryText = value;
                                  } else if (flag == "--stay") {
                                    request.stayText = value;
                                  } else {
                                    return false;
                                  }
                                  return true;
                                },
                                {"--timing"});
  if (error) return Usage("selection", kSelectionUsage, *error);
  if (!haveMethod) return Usage("selection", kSelectionUsage, "falta --method");
  if (!badMethod.empty())
    return Usage("selection", kSelectionUsage, "método desconhecido: " + badMethod);
  request.terms = common.terms;
  request.responses = common.responses;
  request.decimalSeparator = common.decimalSeparator;
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::string> readerNotes;
  const auto table = LoadAnalysisTable(common.table, readerNotes);
  if (!table) return kRefused;
  const auto t1 = std::chrono::steady_clock::now();
  Report report;
  report.Append(ReaderNotesReportText(readerNotes));
  const SelectionOutcome outcome = RunSelection(*table, request, report);
  std::cout << report.Text();
  std::cout.flush();
  ShowMessages(outcome.messages);
  if (timing) {
    const auto t2 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "registros: %zu\nleitura: %.3f s\nseleção e relatório: %.3f s\n",
                 table->RecordCount(), std::chrono::duration<double>(t1 - t0).count(),
                 std::chrono::duration<double>(t2 - t1).count());
  }
  return outcome.ok ? kDone : kRefused;
}

const bool registeredRegression = RegisterCommand({
    "regression",
    "regressão linear com termos em expressões",
    std::string(kRegressionUsage) + kRegressionHelp,
    RunRegressionCommand,
});

const bool registeredSelection = RegisterCommand({
    "selection",
    "seleção de modelos de regressão (forward, backward, stepwise)",
    std::string(kSelectionUsage) + kSelectionHelp,
    RunSelectionCommand,
});

}  // namespace
}  // namespace ondrel::cli
