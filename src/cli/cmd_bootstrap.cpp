// ondrel-batch bootstrap: the bootstrap multiple comparisons without a window. The
// options are read by the same readers as the window's fields, and the engine writes
// the same report.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bootstrap/bootstrap_engine.h"
#include "bootstrap/bootstrap_json.h"
#include "bootstrap/bootstrap_report.h"
#include "bootstrap/bootstrap_request.h"
#include "cli/commands.h"
#include "cli/table_flags.h"
#include "cli/table_loading.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

using namespace ondrel::bootstrap;

// Serves twice: Usage prints it after each error message, and BootstrapCommand puts it at the head
// of the help text.
constexpr const char* kUsage =
    "Uso: ondrel-batch bootstrap --table ARQUIVO --class NOME --response NOME...\n"
    "       --method control:NOME|tukey|snk|scott-knott [--samples B] [--alpha A]\n"
    "       [--decimals D] [--seed N] [--threads T] [--no-size-limits] [--timing]\n";

// Ends with a blank line so that the flag descriptions, which BootstrapCommand appends next, start
// apart from this sentence.
constexpr const char* kAbout =
    "\n"
    "Comparações múltiplas de médias via bootstrap, numa classificação simples.\n\n";

constexpr const char* kClosing =
    "Linhas com a classificação ou a resposta vazia são omitidas, e o relatório diz\n"
    "quantas. O relatório vai para a saída padrão; as mensagens, para a saída de\n"
    "erro. Estado de saída: 0 concluído, 1 análise recusada, 2 uso incorreto.\n";

// Writes to the error output only, so a caller that pipes the report gets nothing mixed into it.
// The status is returned rather than used to exit, which lets Run end with "return Usage(...)"
// from any check.
int Usage(const std::string& message) {
  std::cerr << "ondrel-batch bootstrap: " << message << "\n" << kUsage;
  return kBadUsage;
}

// Works on its own copy of the text, since it rewrites it. A carriage return on a terminal would
// move back to the line start and overwrite what was shown, so each one becomes a line break; a
// "\r\n" pair therefore comes out as two breaks.
void Show(std::string text) {
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  std::cerr << text << "\n";
}

struct Options {
  // The numeric options stay as text, defaults included, so that a default and a typed value pass
  // through the same readers in Run.
  std::string table, sheet, className, method, samples = "2000", alpha = "0.05", decimals = "6";
  std::vector<std::string> responses;
  // Optional rather than zero by default, because 0 is a valid seed and must differ from "not
  // given".
  std::optional<std::uint64_t> seed;
  // Zero means the flag was not given; the flag itself accepts only 1 to 64, so a typed value
  // cannot be confused with it.
  unsigned threads = 0;
  bool timing = false;
  bool noSizeLimits = false;
};

// The one table behind parsing, the help text and the option docs, so a flag added here appears in
// all three. It is built on the first call and lives until the program ends, which keeps the
// returned reference valid.
const FlagTable<Options>& Flags() {
  static const FlagTable<Options> table{{
      TableFlag<Options>("--table ARQUIVO    tabela a analisar (.fdt, .csv, .ods, .xlsx, ...).\n"),
      SheetFlag<Options>(),
      {"--class", "NOME", "--class NOME       coluna de classificação (os tratamentos).\n",
       Into(&Options::className)},
      {"--response", "NOME...",
       "--response NOME... colunas resposta, analisadas na ordem das colunas; aceita\n"
       "                   vários nomes seguidos e pode ser repetida.\n",
       Append(&Options::responses), true},
      {"--method", "MÉTODO",
       "--method MÉTODO    control:NOME  comparações com o tratamento controle NOME\n"
       "                                 (numa classificação numérica, o seu valor);\n"
       "                   tukey         todos os pares, forma análoga a Tukey;\n"
       "                   snk           todos os pares, forma análoga a SNK;\n"
       "                   scott-knott   agrupamento de Scott e Knott via bootstrap.\n",
       Into(&Options::method)},
      {"--samples", "B", "--samples B        número de reamostragens de bootstrap (2000).\n",
       Into(&Options::samples)},
      {"--alpha", "A",
       "--alpha A          nível nominal de significância (0.05), entre 0.0001 e 0.9999.\n",
       Into(&Options::alpha)},
      {"--decimals", "D",
       "--decimals D       casas decimais dos nomes de tratamentos numéricos (6).\n",
       Into(&Options::decimals)},
      {"--seed", "N",
       "--seed N           semente do gerador aleatório (do relógio quando omitida); é\n"
       "                   impressa no relatório, e a mesma semente dá o mesmo relatório\n"
       "                   com qualquer número de threads.\n",
       [](Options& o, const std::string& v) {
         // The result is stored before it is tested: a text that is no whole number leaves the
         // optional empty, and the next line turns that into a flag error.
         o.seed = ReadWholeNumber(v);
         if (!o.seed) throw FlagError("--seed espera um número inteiro não negativo: " + v);
       }},
      {"--threads", "T", "--threads T        número de threads de trabalho (todos os núcleos).\n",
       [](Options& o, const std::string& v) {
         const auto t = ReadWholeNumber(v);
         // The range is tested before the cast below, so a huge value is refused instead of being
         // cut down to a small count. 64 is accepted, 65 and 0 are not.
         if (!t || *t < 1 || *t > 64) throw FlagError("--threads espera um número de 1 a 64: " + v);
         o.threads = static_cast<unsigned>(*t);
       }},
      {"--no-size-limits", "",
       "--no-size-limits   faz também o que é omitido por padrão por crescer demais: com\n"
       "                   tukey ou snk e mais de 200 tratamentos, as comparações entre\n"
       "                   todos os pares (tempo, memória e relatório crescem com o\n"
       "                   quadrado dos tratamentos); com scott-knott, as partições que\n"
       "                   pedem mais de 1000000000 valores reamostrados.\n",
       Switch(&Options::noSizeLimits)},
      {"--timing", "",
       "--timing           escreve na saída de erro os tempos de leitura e de análise.\n\n",
       Switch(&Options::timing)},
  }};
  return table;
}

// On failure returns nothing and leaves the reason in error. The caller must pass error in empty,
// because the last test takes any text in it as a failure.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  Options o;
  if (const auto problem = Flags().ReadError(args, o)) {
    error = *problem;
    return std::nullopt;
  }
  // Only the first missing option is named, in the order table, class, response, method. An option
  // given with an empty value counts as missing too.
  if (o.table.empty())
    error = "falta --table";
  else if (o.className.empty())
    error = "falta --class";
  else if (o.responses.empty())
    error = "falta --response";
  else if (o.method.empty())
    error = "falta --method";
  if (!error.empty()) return std::nullopt;
  return o;
}

// Checks run from cheap to costly: the options first, then the table and its columns, then the
// request as a whole, and only then the bootstrap. A mistyped method or sample count is thus
// reported without reading the file. Wrong options and unknown columns end as bad usage, while a
// table or request that cannot be analysed ends as refused.
Outcome Run(const std::vector<std::string>& args) {
  std::string error;
  const auto parsed = Parse(args, error);
  if (!parsed) return Usage(error);
  const Options& o = *parsed;

  BootstrapRequest request;
  request.fileName = o.table;
  // Zero lifts a limit. Without the flag both fields keep the defaults of BootstrapRequest.
  if (o.noSizeLimits) {
    request.pairLevelLimit = 0;
    request.maxResampledValues = 0;
  }
  if (o.method == "tukey") {
    request.method = Method::Tukey;
  } else if (o.method == "snk") {
    request.method = Method::Snk;
  } else if (o.method == "scott-knott") {
    request.method = Method::ScottKnott;
  } else if (o.method.rfind("control:", 0) == 0 && o.method.size() > 8) {
    // The prefix "control:" has 8 characters, and the size test asks for at least one more.
    // "control:T1" gives the control text "T1", while a bare "control:" falls through to the
    // unknown method message.
    request.method = Method::Control;
    request.controlText = o.method.substr(8);
  } else {
    return Usage("método desconhecido: " + o.method);
  }
  const auto decimals = ReadDecimals(o.decimals);
  if (!decimals) return Usage(kDecimalsMessage);
  request.decimals = *decimals;
  // Alpha has to be read before the samples, because ReadSamples takes it as an argument.
  request.alpha = ReadAlpha(o.alpha);
  const auto samples = ReadSamples(o.samples, request.alpha, &error);
  if (!samples) return Usage(error);
  request.samples = *samples;
  // Without --seed, a random device value is mixed with the clock, so runs differ even where the
  // device is deterministic. The seed chosen is kept in the request, and from there it reaches the
  // JSON output, so an unseeded run can be repeated.
  request.seed = o.seed ? *o.seed
                        : std::random_device{}() ^
                              static_cast<unsigned long long>(
                                  std::chrono::system_clock::now().time_since_epoch().count());

  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::string> readerNotes;
  std::optional<Table> loaded = LoadAnalysisTable(o.table, readerNotes, o.sheet);
  if (!loaded) return kRefused;
  Table table = std::move(*loaded);
  // The position is signed and negative when the name is not found. It must be tested before the
  // cast, which would turn -1 into an enormous index.
  const long cls = table.FindColumn(o.className);
  if (cls < 0) return Usage("coluna inexistente: " + o.className);
  request.classColumn = static_cast<std::size_t>(cls);
  for (const auto& name : o.responses) {
    const long c = table.FindColumn(name);
    if (c < 0) return Usage("coluna inexistente: " + name);
    // Compares positions, not names, so it catches whatever spelling FindColumn resolved to the
    // class column.
    if (c == cls) return Usage("a resposta não pode ser a coluna de classificação: " + name);
    request.responseColumns.push_back(static_cast<std::size_t>(c));
  }
  // Needs the finished request, so it comes after the column positions are filled in. An empty
  // text means the analysis may go on.
  const std::string refusal = CheckRequest(table, request);
  if (!refusal.empty()) {
    Show(refusal);
    return kRefused;
  }
  RunControl control;
  control.threads = o.threads;
  // The reading time ends here, so it also covers the column lookup and the request check.
  const auto t1 = std::chrono::steady_clock::now();
  // Declared outside the try block because the report and the JSON below still need it.
  BootstrapResult result;
  try {
    result = RunBootstrap(table, request, control);
  } catch (const std::exception& e) {
    // Memory runs out first: B samples of every span are kept for the quantiles.
    std::cerr << "Erro inesperado na análise: " << e.what() << "\n";
    return kRefused;
  }
  const std::string report = WriteBootstrapReport(request, result);
  const auto t2 = std::chrono::steady_clock::now();
  Outcome outcome{kDone, ReaderNotesReportText(readerNotes) + report};
  bool refused = false;
  // A refused response does not discard the others: its message goes to the error output, the
  // report is still returned, and only the exit status changes to refused.
  for (const auto& r : result.responses) {
    if (!r.refusal.empty()) {
      Show(r.refusal);
      refused = true;
    }
  }
  if (o.timing) {
    std::fprintf(stderr, "registros: %zu\nleitura: %.3f s\nanálise e relatório: %.3f s\n",
                 table.RecordCount(), std::chrono::duration<double>(t1 - t0).count(),
                 std::chrono::duration<double>(t2 - t1).count());
  }
  if (refused) outcome.status = kRefused;
  outcome.json["input"] = {{"table", o.table}, {"records", table.RecordCount()}};
  outcome.json["seed"] = request.seed;
  outcome.json["result"] = BootstrapResultJson(request, result);
  return outcome;
}

}  // namespace

// The help text is joined in reading order: usage, purpose, flags, closing notes. Run is only
// stored here, not called.
Command BootstrapCommand() {
  return {"bootstrap",
          "comparações múltiplas de médias via bootstrap",
          std::string(kUsage) + kAbout + Flags().Help() + kClosing,
          Flags().Docs(),
          {},
          Run};
}

}  // namespace ondrel::cli
