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

#include "cli/commands.h"
#include "cli/table_loading.h"
#include "core/locale_separator.h"
#include "regression/regression_json.h"
#include "regression/regression_run.h"
#include "table/file_access.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

using namespace ondrel::regression;

// Each of the two commands has its own usage text, because Usage prints the one it is handed.
constexpr const char* kRegressionUsage =
    "Uso: ondrel-batch regression --table ARQUIVO --term EXPR [--term EXPR]...\n"
    "       --response NOME [--response NOME]...\n"
    "       [--show type1,type2,partial,xtx,inverse,predicted,standardized]\n"
    "       [--estimates ARQUIVO.tsv] [--decimal-separator C] [--timing]\n";

constexpr const char* kRegressionAbout =
    "\n"
    "Regressão linear múltipla (sempre com intercepto) de cada resposta nos termos dados.\n\n";

constexpr const char* kRegressionClosing =
    "Registros com célula vazia numa coluna usada pelo modelo ficam de fora, e o\n"
    "relatório diz quantos. O relatório vai para a saída padrão; as mensagens, para a\n"
    "saída de erro. Estado de saída: 0 concluído, 1 análise recusada, 2 uso incorreto.\n";

constexpr const char* kSelectionUsage =
    "Uso: ondrel-batch selection --table ARQUIVO --term EXPR [--term EXPR]...\n"
    "       --response NOME [--response NOME]... --method forward|backward|stepwise\n"
    "       [--entry ALFA] [--stay ALFA] [--decimal-separator C] [--timing]\n";

constexpr const char* kSelectionAbout =
    "\n"
    "Seleção de modelos de regressão pelo teste F parcial de cada termo.\n\n";

constexpr const char* kSelectionClosing =
    "Cada passo é relatado na saída padrão. Estado de saída: 0 concluído, 1 análise\n"
    "recusada, 2 uso incorreto.\n";

// What both commands read alike. The run functions copy terms, responses and separator into their
// own request after parsing; table and sheet go to the loader.
struct Common {
  std::string table;
  std::string sheet;  // of a workbook; empty: the first
  std::vector<std::string> terms;
  std::vector<std::string> responses;
  // The locale's separator is taken when the options are created, so --decimal-separator simply
  // overwrites it.
  char decimalSeparator = DefaultDecimalSeparator();
};

// One helper for both commands: the name goes in front of the message and the matching usage
// follows it. The returned status becomes the command's outcome.
int Usage(const char* command, const char* usage, const std::string& message) {
  std::cerr << "ondrel-batch " << command << ": " << message << "\n" << usage;
  return kBadUsage;
}

// --show writes into request.options while the flags are read; the request's terms, responses and
// separator are still unset at that point and arrive from common later.
struct RegressionOptions {
  Common common;
  RegressionRequest request;
  std::string estimates;
  bool timing = false;
};

struct SelectionOptions {
  Common common;
  SelectionRequest request;
  // Tells whether --method was given. The request's method field cannot show that by itself, as it
  // holds some value either way.
  bool haveMethod = false;
  bool timing = false;
};

// The flags both subcommands take, each with the lines its subcommand's help gives it.
template <class O>
Flag<O> CommonFlag(const std::string& name, const std::string& help) {
  // The name is compared once, when the flag table is built, and picks the setter. The setters
  // capture nothing and reach the fields through o.common, so O must have a member of that name.
  if (name == "--table") {
    return {name, "ARQUIVO", help, [](O& o, const std::string& v) { o.common.table = v; }};
  }
  if (name == "--sheet") {
    return {name, "PLANILHA", help, [](O& o, const std::string& v) { o.common.sheet = v; }};
  }
  // Appends instead of replacing, so a repeated --term builds the model in the order typed.
  // --response collects its names in the same way.
  if (name == "--term") {
    return {name, "EXPR", help, [](O& o, const std::string& v) { o.common.terms.push_back(v); }};
  }
  if (name == "--response") {
    return {name, "NOME", help,
            [](O& o, const std::string& v) { o.common.responses.push_back(v); }};
  }
  // Any name not matched above ends here as the separator flag, so a new shared flag needs its own
  // branch before this line.
  return {name, "C", help, [](O& o, const std::string& v) {
            // Counts bytes: "," passes, while an empty value, ",," or a character of several UTF-8
            // bytes is refused.
            if (v.size() != 1) throw FlagError("separador decimal deve ser um caractere");
            o.common.decimalSeparator = v[0];
          }};
}

// The flags both subcommands require.
std::optional<std::string> MissingCommon(const Common& c) {
  // Gives the first missing flag, or nothing when the three are present. The sheet and the
  // separator are left out because both have a default.
  if (c.table.empty()) return "falta --table";
  if (c.terms.empty()) return "falta --term";
  if (c.responses.empty()) return "falta --response";
  return std::nullopt;
}

// Built on the first call and kept, so parsing, help and docs work from one table. The order of
// the entries is the order in which their help was written to be read.
const FlagTable<RegressionOptions>& RegressionFlags() {
  using O = RegressionOptions;
  static const FlagTable<O> table{{
      CommonFlag<O>("--table", "--table ARQUIVO    a tabela (.fdt, .csv, .ods, .xlsx, ...).\n"),
      CommonFlag<O>("--sheet",
                    "--sheet PLANILHA   a planilha de uma pasta de trabalho (.ods, .xlsx, .xls):\n"
                    "                   o nome ou a posição (1, 2, ...); sem ela, a primeira.\n"),
      CommonFlag<O>(
          "--term",
          "--term EXPR        um termo do modelo: expressão nas colunas da tabela com + - * / ^\n"
          "                   e parênteses, como x, x^2, x*z, (x-10)/2 ou y = x*2. Os nomes são\n"
          "                   os das colunas, inteiros. O sinal unário prende mais que ^:\n"
          "                   -x^2 é (-x)^2. Repetida para cada termo, na ordem do modelo.\n"),
      CommonFlag<O>("--response",
                    "--response NOME    uma variável resposta (coluna numérica); as respostas são\n"
                    "                   analisadas na ordem das colunas.\n"),
      {"--show", "LISTA",
       "--show LISTA       seções opcionais, separadas por vírgula: type1 (SQ tipo I),\n"
       "                   type2 (SQ tipo II), partial (R^2 parciais e semi-parciais),\n"
       "                   xtx (X'X), inverse (X'X inversa), predicted (valores preditos e\n"
       "                   residuais), standardized (coeficientes padronizados).\n",
       [](O& o, const std::string& value) {
         std::size_t start = 0;
         // The bound is <= so that an empty piece at the end is still visited and ignored.
         // "type1," gives type1, then an empty item at start 6, and then start 7 ends the loop.
         while (start <= value.size()) {
           // With no comma left, find returns npos; min turns that into the length, so the last
           // item runs to the end. In "type1,xtx" the comma is at 5, then the clamp gives 9.
           // Unclamped, npos + 1 would wrap to 0 and the scan would start over.
           const std::size_t comma = std::min(value.find(',', start), value.size());
           const std::string item = value.substr(start, comma - start);
           // Sections are only switched on here, so the order in the list does not matter and
           // naming one twice changes nothing.
           ReportOptions& r = o.request.options;
           if (item == "type1")
             r.typeI = true;
           else if (item == "type2")
             r.typeII = true;
           else if (item == "partial")
             r.partialR2 = true;
           else if (item == "xtx")
             r.xtx = true;
           else if (item == "inverse")
             r.inverse = true;
           else if (item == "predicted")
             r.predicted = true;
           else if (item == "standardized")
             r.standardized = true;
           else if (!item.empty())
             throw FlagError("seção desconhecida: " + item);
           // Steps over the comma. After the last item this is the length plus one, which ends the
           // loop.
           start = comma + 1;
         }
       }},
      {"--estimates", "ARQ",
       "--estimates ARQ    grava também, separadas por tabulação, resposta, termo,\n"
       "                   estimativa, erro padrão, t e P com 17 algarismos significativos,\n"
       "                   só quando a análise termina (uma análise recusada não toca o\n"
       "                   arquivo), por inteiro ou nada (arquivo temporário renomeado).\n",
       [](O& o, const std::string& v) { o.estimates = v; }},
      CommonFlag<O>(
          "--decimal-separator",
          "--decimal-separator C  separador decimal do total não corrigido\n"
          "                       (padrão: o do idioma do sistema, LC_ALL, LC_NUMERIC ou LANG).\n"),
      {"--timing", "",
       "--timing           escreve na saída de erro os tempos de leitura e de análise.\n\n",
       Switch(&O::timing)},
  }};
  return table;
}

// The four shared flags after --table pass empty help because the --table entry describes the
// group. --entry and --stay store their text as typed, with no check here, since the levels are to
// be printed that way.
const FlagTable<SelectionOptions>& SelectionFlags() {
  using O = SelectionOptions;
  static const FlagTable<O> table{{
      // One block of the help names the four flags shared with regression.
      CommonFlag<O>(
          "--table",
          "--table, --sheet, --term, --response, --decimal-separator  como em regression;\n"
          "                   os termos são os candidatos.\n"),
      CommonFlag<O>("--sheet", ""),
      CommonFlag<O>("--term", ""),
      CommonFlag<O>("--response", ""),
      CommonFlag<O>("--decimal-separator", ""),
      {"--method", "M",
       "--method M         backward (eliminação), forward (seleção progressiva) ou\n"
       "                   stepwise (progressiva com retirada).\n",
       [](O& o, const std::string& v) {
         // Set before the name is compared, which does no harm: an unknown method throws, and the
         // command then stops on that error before the flag is looked at.
         o.haveMethod = true;
         if (v == "backward")
           o.request.method = SelectionMethod::kBackward;
         else if (v == "forward")
           o.request.method = SelectionMethod::kForward;
         else if (v == "stepwise")
           o.request.method = SelectionMethod::kStepwise;
         else
           throw FlagError("método desconhecido: " + v);
       }},
      {"--entry", "ALFA",
       "--entry ALFA       nível de significância de entrada (0.05), forward e stepwise.\n",
       [](O& o, const std::string& v) { o.request.entryText = v; }},
      {"--stay", "ALFA",
       "--stay ALFA        nível de significância de permanência (0.05), backward e\n"
       "                   stepwise. Os níveis aceitam \".\" ou \",\" e são impressos como\n"
       "                   digitados.\n",
       [](O& o, const std::string& v) { o.request.stayText = v; }},
      {"--timing", "",
       "--timing           escreve na saída de erro os tempos de leitura e de seleção.\n\n",
       Switch(&O::timing)},
  }};
  return table;
}

// Copies each message so that its '\r' separators can become line breaks while the outcome keeps
// the original text for the JSON.
void ShowMessages(const std::vector<std::string>& messages) {
  for (std::string m : messages) {
    for (char& ch : m) {
      if (ch == '\r') ch = '\n';
    }
    std::cerr << m << "\n";
  }
}

// Parses, checks the required flags, loads, runs the regression and then writes the optional
// estimates. Problems on the command line return before any file is opened.
Outcome RunRegressionCommand(const std::vector<std::string>& args) {
  RegressionOptions o;
  if (const auto problem = RegressionFlags().ReadError(args, o)) {
    return Usage("regression", kRegressionUsage, *problem);
  }
  // Comes after ReadError, so a malformed flag is reported ahead of a missing one.
  if (const auto missing = MissingCommon(o.common)) {
    return Usage("regression", kRegressionUsage, *missing);
  }
  // These are references into o, so filling request below completes the same object that --show
  // has already written to.
  const Common& common = o.common;
  RegressionRequest& request = o.request;
  const std::string& estimates = o.estimates;
  const bool timing = o.timing;
  // The shared flags are parsed into common, so they must be copied before RunRegression, which
  // sees the request and not the options.
  request.terms = common.terms;
  request.responses = common.responses;
  request.decimalSeparator = common.decimalSeparator;

  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::string> readerNotes;
  const auto table = LoadAnalysisTable(common.table, readerNotes, common.sheet);
  // No table means nothing to analyse: the command ends as refused, without report or JSON.
  if (!table) return kRefused;
  const auto t1 = std::chrono::steady_clock::now();
  Report report;
  // The notes are appended before the analysis runs, so they stand ahead of the results that
  // RunRegression adds to the same report.
  report.Append(ReaderNotesReportText(readerNotes));
  const RegressionOutcome outcome = RunRegression(*table, request, report);
  // Shown whether or not the analysis succeeded, since messages can come with either outcome.
  ShowMessages(outcome.messages);
  // A refused analysis leaves an existing estimates file as it was.
  Outcome result{outcome.ok ? kDone : kRefused, report.Text()};
  result.json["input"] = {{"table", common.table}, {"records", table->RecordCount()}};
  // Built from the outcome even when it was refused, and before the estimates are written, so a
  // failed write still leaves the JSON complete.
  result.json["result"] = RegressionResultJson(outcome);
  // Needs both a path and a successful analysis.
  if (!estimates.empty() && outcome.ok) {
    try {
      WriteWholeFile(estimates, EstimatesTable(outcome.fits));
    } catch (const std::exception& e) {
      std::cerr << "Erro ao gravar " << estimates << ": " << e.what() << "\n";
      // Changes the status alone: the report and the JSON of the finished analysis are still
      // returned. Returning here also skips the timing lines.
      result.status = kRefused;
      return result;
    }
  }
  if (timing) {
    // Read at this point, the second interval covers the analysis, the report, the JSON and, when
    // asked for, the writing of the estimates.
    const auto t2 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "registros: %zu\nleitura: %.3f s\nanálise e relatório: %.3f s\n",
                 table->RecordCount(), std::chrono::duration<double>(t1 - t0).count(),
                 std::chrono::duration<double>(t2 - t1).count());
  }
  return result;
}

// Follows the same path as the regression command, with one more required flag and no file to
// write.
Outcome RunSelectionCommand(const std::vector<std::string>& args) {
  SelectionOptions o;
  if (const auto problem = SelectionFlags().ReadError(args, o)) {
    return Usage("selection", kSelectionUsage, *problem);
  }
  if (const auto missing = MissingCommon(o.common)) {
    return Usage("selection", kSelectionUsage, *missing);
  }
  // Checked last, so a missing table, term or response is reported before a missing method.
  if (!o.haveMethod) return Usage("selection", kSelectionUsage, "falta --method");
  const Common& common = o.common;
  SelectionRequest& request = o.request;
  const bool timing = o.timing;
  // As in the regression, the shared values have to reach the request before the engine is called;
  // the method and the two levels are already in it.
  request.terms = common.terms;
  request.responses = common.responses;
  request.decimalSeparator = common.decimalSeparator;
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::string> readerNotes;
  const auto table = LoadAnalysisTable(common.table, readerNotes, common.sheet);
  if (!table) return kRefused;
  const auto t1 = std::chrono::steady_clock::now();
  Report report;
  report.Append(ReaderNotesReportText(readerNotes));
  // Appends its steps to the report that already holds the reader's notes, and returns the
  // messages and the success flag apart from that text.
  const SelectionOutcome outcome = RunSelection(*table, request, report);
  ShowMessages(outcome.messages);
  if (timing) {
    // Taken before the JSON is built, so the second interval is the selection and its report, plus
    // the printing of messages.
    const auto t2 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "registros: %zu\nleitura: %.3f s\nseleção e relatório: %.3f s\n",
                 table->RecordCount(), std::chrono::duration<double>(t1 - t0).count(),
                 std::chrono::duration<double>(t2 - t1).count());
  }
  // A refused selection still returns the text gathered so far, such as the reader's notes; only
  // the status tells the two cases apart.
  Outcome result{outcome.ok ? kDone : kRefused, report.Text()};
  result.json["input"] = {{"table", common.table}, {"records", table->RecordCount()}};
  // Takes the request too, unlike the regression's JSON, which is made from the outcome alone.
  result.json["result"] = SelectionResultJson(request, outcome);
  return result;
}

}  // namespace

// The flag help sits between the description and the closing; its last entry ends in a blank line,
// which sets the closing apart.
Command RegressionCommand() {
  return {"regression",
          "regressão linear com termos em expressões",
          std::string(kRegressionUsage) + kRegressionAbout + RegressionFlags().Help() +
              kRegressionClosing,
          RegressionFlags().Docs(),
          {},
          RunRegressionCommand};
}

// Registered as a command of its own, with its own flag table, so a flag such as --show belongs to
// regression and is not in this list.
Command SelectionCommand() {
  return {
      "selection",
      "seleção de modelos de regressão (forward, backward, stepwise)",
      std::string(kSelectionUsage) + kSelectionAbout + SelectionFlags().Help() + kSelectionClosing,
      SelectionFlags().Docs(),
      {},
      RunSelectionCommand};
}

}  // namespace ondrel::cli
