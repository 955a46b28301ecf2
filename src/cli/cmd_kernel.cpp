// ondrel-batch kernel: the kernel density estimate of one column without a window.
// The flags fill the same request the dialogs fill; the report is the one the start-up
// report window receives when the user asks for the data and the estimates.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "charts/chart_render.h"
#include "cli/commands.h"
#include "cli/table_flags.h"
#include "cli/table_loading.h"
#include "core/locale_separator.h"
#include "core/number_format.h"
#include "core/number_text.h"
#include "core/report.h"
#include "kernel/density_chart.h"
#include "kernel/kernel_json.h"
#include "kernel/kernel_messages.h"
#include "kernel/kernel_report.h"
#include "kernel/kernel_request.h"
#include "table/file_access.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

using namespace ondrel::kernel;

// Serves twice: Usage prints it after a bad command line, and KernelCommand puts it at the head of
// the help text.
constexpr const char* kUsage =
    "Uso: ondrel-batch kernel --table ARQUIVO --column NOME\n"
    "       [--kernel uniform|triangular|epanechnikov|quartic|gaussian]\n"
    "       [--bandwidth h1|h2|h3|h4|VALOR] [--points A]\n"
    "       [--chart ARQUIVO.png|.svg|.pdf] [--estimates ARQUIVO.tsv] [--no-report]\n"
    "       [--timing]\n";

constexpr const char* kAbout =
    "\n"
    "Estimador kernel da densidade dos valores da coluna NOME da tabela ARQUIVO\n"
    "(.fdt, .csv, ...). Células vazias ficam de fora: n é o número de valores lidos.\n\n";

constexpr const char* kClosing =
    "\n"
    "O relatório (\"Kernel estimator\", os dados em ordem crescente e as estimativas,\n"
    "com 12 decimais) vai para a saída padrão; as mensagens, para a saída de erro.\n"
    "Estado de saída: 0 concluído, 1 análise recusada, 2 uso incorreto.\n";

// What the flags of one call leave behind. An empty chart or estimates path means that file is not
// written.
struct Options {
  std::string table;
  std::string sheet;  // of a workbook; empty: the first
  std::string column;
  // The flag setters write kernel, rule, userH and points straight into this request, so a flag
  // that is not given leaves the request's own default in place.
  KernelRequest request;
  std::string chart;
  std::string estimates;
  bool report = true;
  bool timing = false;
};

// Returns the status, so a caller can print and leave in one statement: return Usage(...).
int Usage(const std::string& message) {
  std::cerr << "ondrel-batch kernel: " << message << "\n" << kUsage;
  return kBadUsage;
}

// Takes the text by value because it rewrites it. A bare '\r' would send a terminal's cursor back
// to the line start and let the next part overwrite the previous one, so each becomes a line
// break.
void ShowMessage(std::string text) {
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  std::cerr << text << "\n";
}

// The table is built on the first call and then shared: Parse reads arguments with it, and
// KernelCommand takes the help text and the docs from it. A setter rejects a value by throwing
// FlagError.
const FlagTable<Options>& Flags() {
  static const FlagTable<Options> table{{
      TableFlag<Options>(),
      SheetFlag<Options>(),
      {"--column", "NOME", "", Into(&Options::column)},
      {"--kernel", "K",
       "--kernel K        o kernel (gaussian): uniform 0.5*I(|u|<=1), triangular\n"
       "                  (1-|u|)*I(|u|<=1), epanechnikov 3*(1-u*u)/4*I(|u|<=1), quartic\n"
       "                  15*(1-u^2)^2/16*I(|u|<=1), gaussian exp(-u^2/2)/sqrt(2*Pi).\n",
       [](Options& o, const std::string& v) {
         const auto kind = KernelOfName(v);
         if (!kind) throw FlagError("kernel desconhecido: " + v);
         o.request.kernel = *kind;
       }},
      {"--bandwidth", "H",
       "--bandwidth H     a regra de h (h2) ou um h positivo (\".\" ou \",\" decimal):\n"
       "                  h1 = S*(24*sqrt(Pi)/n)^(1/3), h2 = 1,06*S*n^(-1/5),\n"
       "                  h3 = 2,62*1,06*S*n^(-1/5), h4 = 0.79*R*n^(-1/5); S é o desvio\n"
       "                  padrão com divisor n e R = Q3 - Q1.\n",
       [](Options& o, const std::string& v) {
         // Rule names are tried before numbers, so "h2" selects a rule while "0,5" falls through
         // to ParseBandwidth.
         if (const auto rule = BandwidthRuleOfName(v)) {
           o.request.rule = *rule;
           return;
         }
         const auto h = ParseBandwidth(v);
         // Written as !(*h > 0) so that NaN is refused along with zero and negatives; *h <= 0
         // would let NaN through.
         if (!h || !(*h > 0)) throw FlagError(std::string(kBadBandwidthMessage) + ": " + v);
         // The rule and the value are set together: userH has a meaning only under
         // BandwidthRule::User.
         o.request.rule = BandwidthRule::User;
         o.request.userH = *h;
       }},
      {"--points", "A",
       "--points A        número de pontos da grade (200), de 11 a 100000; os pontos vão\n"
       "                  de min - 2h até antes de max + 2h.\n",
       [](Options& o, const std::string& v) {
         const auto p = ParsePoints(v);
         // Text that is no number and a count below the minimum share one message. With the limits
         // the help gives, 10 is refused here and 11 passes.
         if (!p || *p < kMinPoints) throw FlagError(std::string(kFewPointsMessage) + ": " + v);
         if (*p > kMaxPoints) throw FlagError(std::string(kManyPointsMessage) + ": " + v);
         // The narrowing to int comes after both bounds are checked, so a huge count is refused
         // rather than wrapped.
         o.request.points = static_cast<int>(*p);
       }},
      {"--chart", "ARQUIVO",
       "--chart ARQUIVO   grava o gráfico da densidade em PNG (300 dpi), SVG ou PDF, pela\n"
       "                  extensão, com o separador decimal do idioma do sistema.\n",
       [](Options& o, const std::string& v) {
         // The extension is checked while the flags are read, so a wrong one fails before the
         // table is loaded and the density estimated.
         if (!charts::FormatOfPath(v)) {
           throw FlagError("--chart espera um arquivo .png, .svg ou .pdf: " + v);
         }
         o.chart = v;
       }},
      {"--estimates", "ARQUIVO",
       "--estimates ARQUIVO  grava x e f(x) em texto separado por tabulação.\n",
       Into(&Options::estimates)},
      {"--no-report", "", "--no-report       não escreve o relatório na saída padrão.\n",
       Switch(&Options::report, false)},
      {"--timing", "",
       "--timing          escreve na saída de erro os tempos de leitura e de estimativa.\n",
       Switch(&Options::timing)},
  }};
  return table;
}

// Returns nothing and sets error at the first problem, in this order: a flag that cannot be read,
// no --table, no --column.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  Options o;
  if (const auto problem = Flags().ReadError(args, o)) {
    error = *problem;
    return std::nullopt;
  }
  if (o.table.empty()) {
    error = "falta --table";
    return std::nullopt;
  }
  if (o.column.empty()) {
    error = "falta --column";
    return std::nullopt;
  }
  return o;
}

// Empty when saved, else the reason.
std::string WriteEstimates(const std::string& path, const DensityEstimate& e) {
  // The whole text is built in memory first. Seventeen significant digits are enough for a double
  // to be read back to the same value.
  std::string out = "x\tf(x)\n";
  // Walks x and indexes f with the same j, so the estimate must hold one density for each grid
  // point.
  for (std::size_t j = 0; j < e.x.size(); ++j) {
    out += GeneralText(static_cast<double>(e.x[j]), 17) + '\t' +
           GeneralText(static_cast<double>(e.f[j]), 17) + '\n';
  }
  try {
    WriteWholeFile(path, out);
  } catch (const std::exception& x) {
    return x.what();
  }
  return {};
}

// Loads the table, finds the column, draws the sample, estimates, then writes the optional files
// and last builds the report. Each step returns at once on failure, so a refused run hands back a
// bare status without report or JSON.
Outcome Run(const std::vector<std::string>& args) {
  std::string error;
  const auto parsed = Parse(args, error);
  if (!parsed) return Usage(error);
  const Options& o = *parsed;

  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  std::vector<std::string> readerNotes;
  std::optional<Table> loaded = LoadAnalysisTable(o.table, readerNotes, o.sheet);
  if (!loaded) return kRefused;
  Table table = std::move(*loaded);
  const long c = table.FindColumn(o.column);
  // The sign is tested before the cast to size_t, where a negative index would turn into a huge
  // one. A wrong column name counts as bad usage, whereas a column that yields no sample is a
  // refused analysis.
  if (c < 0) return Usage("variável inexistente: " + o.column);
  std::string message;
  const auto sample = ReadSample(table, static_cast<std::size_t>(c), message);
  if (!sample) {
    ShowMessage(message);
    return kRefused;
  }
  // Taken after ReadSample, so the reading time covers loading the table and ordering the values;
  // t1 to t2 holds the estimate alone.
  const auto t1 = Clock::now();
  const KernelRun run = Estimate(*sample, o.request);
  const auto t2 = Clock::now();
  if (!run.ok) {
    ShowMessage(run.message);
    return kRefused;
  }
  // Goes to the error stream, with or without --timing, which keeps standard output for the
  // report.
  std::cerr << "n = " << sample->sorted.size() << ", h = " << GeneralNumberText(run.estimate.h)
            << "\n";
  if (o.timing) {
    const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::cerr << "leitura e ordenação: " << ms(t1 - t0) << " ms; estimativa: " << ms(t2 - t1)
              << " ms\n";
  }
  // Comes before the chart: if the chart then fails, the estimates file stays written although the
  // run ends as refused.
  if (!o.estimates.empty()) {
    if (const std::string problem = WriteEstimates(o.estimates, run.estimate); !problem.empty()) {
      std::cerr << "Erro ao gravar " << o.estimates << ": " << problem << "\n";
      return kRefused;
    }
  }
  if (!o.chart.empty()) {
    ChartText text;
    std::string chartError;
    if (!WriteDensityChart(o.chart, run.estimate, text, DefaultDecimalSeparator(), chartError)) {
      std::cerr << "Erro ao gravar " << o.chart << ": " << chartError << "\n";
      return kRefused;
    }
  }
  Outcome outcome{kDone};
  // --no-report drops just the text; the JSON below is filled either way. The reader's notes go
  // between the header and the results.
  if (o.report) {
    Report report;
    report.Append(kReportHeader);
    report.Append(ReaderNotesReportText(readerNotes));
    WriteKernelReport(report, sample->sorted, run.estimate);
    outcome.report = report.Text();
  }
  outcome.json["input"] = {{"table", o.table}, {"records", table.RecordCount()}};
  outcome.json["result"] = KernelResultJson(*sample, o.request, run.estimate);
  return outcome;
}

}  // namespace

// The help is the usage, the description, the lines of each flag and the closing, in that order.
// The flag lines come from the table that parses, so a flag added there shows up here too.
Command KernelCommand() {
  return {"kernel",
          "estimador kernel de densidades de uma coluna",
          std::string(kUsage) + kAbout + Flags().Help() + kClosing,
          Flags().Docs(),
          {},
          Run};
}

}  // namespace ondrel::cli
