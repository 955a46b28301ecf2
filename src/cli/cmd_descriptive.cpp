// ondrel-batch descriptive: the descriptive statistics of table columns (or of a
// typed sample) without a window. The options fill the same request the procedure
// dialog and its option dialogs fill; the report is the text the window receives.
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
#include "core/number_text.h"
#include "core/utf8.h"
#include "descriptive/chart_points.h"
#include "descriptive/descriptive_json.h"
#include "descriptive/descriptive_request.h"
#include "descriptive/descriptive_run.h"
#include "descriptive/typed_sample.h"
#include "table/file_access.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

using namespace ondrel::descriptive;

// Shown after every usage error and again at the top of the help text, so a new flag has to be
// added here as well as in Flags.
constexpr const char* kUsage =
    "Uso: ondrel-batch descriptive --table ARQUIVO --column NOME [--column NOME]...\n"
    "       [--by NOME] [--records A:B] [--percentiles MÉTODO[:PASSO]] [--frequencies]\n"
    "       [--classes empirical|scott|K] [--normal-curve] [--normality]\n"
    "       [--mean-test M0[:TESTES]] [--alternative two-sided|greater|less]\n"
    "       [--alpha A] [--decimals D] [--chart ARQUIVO.png|ARQUIVO.svg]\n"
    "       [--decimal-separator C]\n"
    "       [--timing]\n"
    "   ou: ondrel-batch descriptive --sample X1,X2,X3,... [--chart ARQUIVO.png|.svg]\n";

constexpr const char* kAbout =
    "\n"
    "Estatísticas descritivas das colunas numéricas NOME da tabela ARQUIVO (.fdt, .csv,\n"
    "...): estatísticas básicas sempre, e as análises pedidas, na ordem do relatório.\n\n";

constexpr const char* kClosing =
    "O relatório vai para a saída padrão; as mensagens, para a saída de erro. Estado de\n"
    "saída: 0 concluído, 1 análise recusada, 2 uso incorreto.\n";

struct Options {
  // The system's separator is set before any flag is read, so --decimal-separator can simply
  // overwrite it.
  Options() { q.decimalSeparator = DefaultDecimalSeparator(); }
  std::string table, sheet, sample, chartPath, by, records;
  std::vector<std::string> columns;
  // Most flags write straight into this request. Column names and the record range stay as text in
  // the fields above, because they can be resolved only once the table is loaded.
  DescriptiveRequest q;
  bool timing = false;
  // Kept apart from the text so that an empty --sample still counts as given: it then reaches
  // RunTyped and is refused there, instead of ending in a complaint about a missing --table.
  bool haveSample = false;
};

int Usage(const std::string& message) {
  std::cerr << "ondrel-batch descriptive: " << message << "\n" << kUsage;
  return kBadUsage;
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and a trailing separator adds an empty last
// piece. Even an empty text gives one piece, so callers may read element 0 without a test.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (const char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last piece has no separator after it, so the loop never stores it.
  out.push_back(cur);
  return out;
}

// Values are checked while the flags are read, so a bad method, step or test name is reported
// before any table is opened. Most entries are small functions because they set several request
// fields or accept only certain words.
const FlagTable<Options>& Flags() {
  static const FlagTable<Options> table{{
      TableFlag<Options>(),
      SheetFlag<Options>(),
      {"--column", "NOME",
       "--column NOME      coluna a analisar (repetida para várias; colunas de texto são\n"
       "                   puladas). As colunas são analisadas na ordem da tabela.\n",
       Append(&Options::columns)},
      {"--by", "NOME",
       "--by NOME          análise por nível da coluna NOME (registros com NOME vazio ficam\n"
       "                   de fora); ignora --records.\n",
       Into(&Options::by)},
      {"--records", "A:B",
       "--records A:B      apenas os registros A a B (corrigidos como no diálogo:\n"
       "                   fora de 1..N voltam a 1 ou N; B < A, a tabela toda).\n",
       Into(&Options::records)},
      {"--percentiles", "MÉTODO[:PASSO]",
       "--percentiles MÉTODO[:PASSO]\n"
       "                   percentis pela definição MÉTODO 1..5 (1 média ponderada X(np),\n"
       "                   2 observação mais próxima, 3 distribuição empírica, 4 média\n"
       "                   ponderada de X((n+1)p), 5 distribuição empírica com\n"
       "                   ponderamento), de PASSO em PASSO %: 5 (padrão), 2.5 ou 1.\n",
       [](Options& o, const std::string& v) {
         // "3:2.5" splits into method 3 and step 2.5. Without a colon there is a single piece, and
         // the step keeps the request's default.
         const auto parts = Split(v, ':');
         const auto m = ParseWholeNumber(parts[0]);
         // The range is tested before the cast to int below, so an oversized number cannot wrap
         // into 1 to 5.
         if (!m || *m < 1 || *m > 5)
           throw FlagError("método de percentis inválido (1 a 5): " + parts[0]);
         o.q.percentiles = true;
         o.q.percentileMethod = static_cast<int>(*m);
         if (parts.size() < 2) return;
         const std::string step = utf8::Trim(parts[1]);
         // The step is compared as text, not as a number, so "2.5" and "2,5" both pass but "5.0"
         // is refused.
         if (step == "5") {
           o.q.percentileStep = PercentileStep::kFive;
         } else if (step == "2.5" || step == "2,5") {
           o.q.percentileStep = PercentileStep::kTwoAndHalf;
         } else if (step == "1") {
           o.q.percentileStep = PercentileStep::kOne;
         } else {
           throw FlagError("passo de percentis inválido (5, 2.5 ou 1): " + step);
         }
       }},
      {"--frequencies", "", "--frequencies      tabela de distribuição de frequências.\n",
       [](Options& o, const std::string&) { o.q.frequencies = true; }},
      {"--classes", "K",
       "--classes K        número de classes: empirical (padrão), scott, ou um número K > 1.\n",
       [](Options& o, const std::string& v) {
         // Chooses only how the number of classes is found. It does not ask for the frequency
         // table or the histogram; --frequencies and --chart do that.
         if (v == "empirical") {
           o.q.classMethod = ClassMethod::kEmpirical;
         } else if (v == "scott") {
           o.q.classMethod = ClassMethod::kScott;
         } else if (const auto k = ReadManualClasses(v)) {
           o.q.classMethod = ClassMethod::kManual;
           o.q.manualClasses = *k;
         } else {
           throw FlagError("número de classes inválido (maior que 1, até 10000): " + v);
         }
       }},
      {"--normal-curve", "", "--normal-curve     desenha a curva normal no gráfico (--chart).\n",
       [](Options& o, const std::string&) { o.q.normalCurve = true; }},
      {"--normality", "",
       "--normality        testes de Shapiro-Wilk (3 < n <= 5000) e Kolmogorov-Smirnov.\n",
       [](Options& o, const std::string&) { o.q.normality = true; }},
      {"--mean-test", "M0[:TESTES]",
       "--mean-test M0[:TESTES]\n"
       "                   testes de H0: média = M0; TESTES separados por vírgula entre\n"
       "                   t, sign e wilcoxon (padrão: os três).\n",
       [](Options& o, const std::string& v) {
         // Without a colon the search gives npos, and substr(0, npos) is then the whole value, so
         // the same call reads m0 in both forms. "10:t,sign" gives m0 = 10 with two tests, while
         // "10" gives m0 = 10 with all three.
         const auto colon = v.find(':');
         o.q.meanTests = true;
         const auto m0 = ParseTypedNumber(v.substr(0, colon));
         if (!m0) throw FlagError("m0 inválido: " + v.substr(0, colon));
         MeanTestOptions& m = o.q.meanOptions;
         m.m0 = *m0;
         if (colon == std::string::npos) {
           m.t = m.sign = m.wilcoxon = true;
           return;
         }
         // Naming a test twice changes nothing, since the switches are only turned on. A colon
         // with nothing after it gives one empty name, which is refused as an unknown test.
         for (const auto& t : Split(v.substr(colon + 1), ',')) {
           if (t == "t") {
             m.t = true;
           } else if (t == "sign") {
             m.sign = true;
           } else if (t == "wilcoxon") {
             m.wilcoxon = true;
           } else {
             throw FlagError("teste desconhecido (t, sign, wilcoxon): " + t);
           }
         }
       }},
      {"--alternative", "H1", "--alternative H1   two-sided (padrão), greater ou less.\n",
       [](Options& o, const std::string& v) {
         // Sets the alternative without asking for the tests themselves. As --mean-test leaves
         // this field alone, the two flags may come in either order.
         if (v == "two-sided") {
           o.q.meanOptions.alternative = Alternative::kTwoSided;
         } else if (v == "greater") {
           o.q.meanOptions.alternative = Alternative::kGreater;
         } else if (v == "less") {
           o.q.meanOptions.alternative = Alternative::kLess;
         } else {
           throw FlagError("hipótese alternativa desconhecida: " + v);
         }
       }},
      {"--alpha", "A",
       "--alpha A          nível de significância, 0 <= A <= 0.5 (0.05; outro valor dá 0.05).\n",
       [](Options& o, const std::string& v) { o.q.alpha = ReadAlpha(v); }},
      {"--decimals", "D", "--decimals D       casas decimais, 0..19 (12; outro valor dá 12).\n",
       [](Options& o, const std::string& v) { o.q.decimals = ReadDecimals(v); }},
      {"--chart", "ARQUIVO.png|ARQUIVO.svg|ARQUIVO.pdf",
       "--chart ARQUIVO.png, ARQUIVO.svg ou ARQUIVO.pdf\n"
       "                   grava o histograma e polígono de frequências de cada amostra em\n"
       "                   PNG (300 dpi), SVG ou PDF (pela extensão), 16 x 10 cm: o\n"
       "                   primeiro em ARQUIVO, os seguintes com -2, -3, ... antes da\n"
       "                   extensão.\n",
       [](Options& o, const std::string& v) {
         // An extension that no chart format matches is refused here, before the analysis is run
         // for a file that could not be written.
         if (!charts::FormatOfPath(v))
           throw FlagError("--chart espera ARQUIVO.png, ARQUIVO.svg ou ARQUIVO.pdf");
         o.chartPath = v;
         // Giving a chart path is what asks for the histogram; no other flag here turns it on.
         o.q.histogram = true;
       }},
      {"--decimal-separator", "C",
       "--decimal-separator C  separador decimal dos níveis numéricos de --by\n"
       "                       (padrão: o do idioma do sistema, LC_ALL, LC_NUMERIC ou LANG).\n",
       [](Options& o, const std::string& v) { o.q.decimalSeparator = ReadSeparatorFlag(v); }},
      {"--sample", "X1,X2,...",
       "--sample X1,X2,... a amostra digitada (\".\" como separador decimal; use \";\" entre\n"
       "                   os valores para digitar decimais com \",\").\n",
       [](Options& o, const std::string& v) {
         // Stored as typed, because the separator between values depends on the whole text.
         // RunTyped splits and reads it.
         o.sample = v;
         o.haveSample = true;
       }},
      {"--timing", "",
       "--timing           escreve na saída de erro os tempos de leitura e de análise.\n\n",
       Switch(&Options::timing)},
  }};
  return table;
}

// The path for a sample typed on the command line, with no table, columns or request involved. An
// item that is no number is bad usage, a sample without values is a refused analysis, and a chart
// that cannot be written still leaves the report in the outcome.
Outcome RunTyped(const std::string& sampleText, const std::string& chartPath,
                 char decimalSeparator) {
  // A single ";" anywhere makes it the separator, which frees the comma for decimals: "1,5;2,5" is
  // two values, and so is "1.5,2.5". Without a ";", "1,5" is read as the two values 1 and 5.
  const char sep = sampleText.find(';') != std::string::npos ? ';' : ',';
  std::vector<Extended> values;
  for (const auto& item : Split(sampleText, sep)) {
    // Blank items are passed over, so doubled or trailing separators do no harm: "1,,2," gives two
    // values.
    if (utf8::Trim(item).empty()) continue;
    const auto v = ParseTypedNumber(item);
    if (!v) {
      std::cerr << utf8::Trim(item) << ": " << kTypedNotNumber << "\n";
      return kBadUsage;
    }
    values.push_back(*v);
  }
  if (values.empty()) {
    // Copied into a string because the carriage returns are replaced before the text is shown on a
    // terminal.
    std::string m = kTypedEmpty;
    for (char& c : m) {
      if (c == '\r') c = '\n';
    }
    std::cerr << m << "\n";
    return kRefused;
  }
  const TypedSampleResult r = AnalyseTypedSample(values);
  Outcome outcome{kDone, TypedSampleReport(values, r)};
  outcome.json["input"] = {{"records", values.size()}};
  outcome.json["result"] = TypedSampleJson(values, r);
  if (!chartPath.empty()) {
    std::string error;
    charts::Page page;
    page.decimalSeparator = decimalSeparator;
    // The empty list in the call stands for the normal curve, which a typed sample does not draw;
    // --normal-curve has no effect on this path.
    if (!charts::WriteChart(chartPath,
                            HistogramChart("Estatística descritiva", HistogramPoints(r), {},
                                           "Frequências", decimalSeparator),
                            page, error)) {
      std::cerr << "não foi possível gravar " << chartPath << ": " << error << "\n";
      // Only the status changes, so the report and the JSON already built are still delivered.
      outcome.status = kRefused;
    }
  }
  return outcome;
}

// Handles the typed sample first, then the table: load it, turn names into positions, settle the
// records, and run the analysis with a callback that writes the charts. The request filled by the
// flags is completed here, so the columns and records must be set before HasAnalysedColumn and
// RunDescriptiveResult see it.
Outcome Run(const std::vector<std::string>& args) {
  Options o;
  if (const auto problem = Flags().ReadError(args, o)) return Usage(*problem);
  const std::string& tablePath = o.table;
  const std::string& chartPath = o.chartPath;
  // A reference, not a copy: the positions added below go into the same request that the flags
  // filled.
  DescriptiveRequest& q = o.q;
  if (o.haveSample) {
    // Only --table is refused beside --sample. Other table options, such as --column or --by, are
    // not looked at on this path.
    if (!tablePath.empty()) return Usage("--sample e --table não vão juntos");
    return RunTyped(o.sample, chartPath, o.q.decimalSeparator);
  }
  const std::vector<std::string>& columns = o.columns;
  const std::string& by = o.by;
  const std::string& records = o.records;
  const bool timing = o.timing;
  if (tablePath.empty()) return Usage("falta --table");
  if (columns.empty()) return Usage("falta --column");
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::string> readerNotes;
  std::optional<Table> loaded = LoadAnalysisTable(tablePath, readerNotes, o.sheet);
  if (!loaded) return kRefused;
  Table table = std::move(*loaded);
  for (const auto& name : columns) {
    const long c = table.FindColumn(name);
    // The test precedes the cast to an unsigned position, where a negative result would become a
    // huge index. One unknown name ends the whole run as bad usage.
    if (c < 0) return Usage("variável inexistente: " + name);
    q.columns.push_back(static_cast<std::size_t>(c));
  }
  if (!by.empty()) {
    const long c = table.FindColumn(by);
    if (c < 0) return Usage("variável inexistente: " + by);
    // With --by the branch for --records is skipped entirely, so its text is not even checked for
    // a colon.
    q.byColumn = static_cast<std::size_t>(c);
  } else if (!records.empty()) {
    const auto colon = records.find(':');
    if (colon == std::string::npos) return Usage("--records espera A:B");
    // Both halves are passed on as text, with the record count as the upper bound: "5:20" gives
    // "5" and "20". A missing colon is the only usage error raised here; odd bounds are left to
    // the correction.
    const RecordRange r = CorrectRecordRange(records.substr(0, colon), records.substr(colon + 1),
                                             table.RecordCount());
    q.firstRecord = r.first;
    q.lastRecord = r.last;
  }
  // Text columns are skipped by the analysis, so a list of existing names may still leave nothing
  // to analyse. That is refused here, before any chart or report is begun.
  if (!HasAnalysedColumn(table, q)) {
    std::cerr << kNoAnalysedColumn << "\n";
    return kRefused;
  }
  // This counter and the flag below are captured by reference in the sink and changed while the
  // analysis runs, so they have to outlive that call.
  int chartIndex = 0;
  bool chartFailed = false;
  const ChartSink sink = [&](const ChartData& c) {
    // Incremented before use, so the first chart is number 1 and gets the path as typed; for
    // "out.png" the second goes to "out-2.png". A chart that fails has already used up its number.
    const std::string path = charts::NumberedPath(chartPath, ++chartIndex);
    const auto normal =
        c.normalCurve ? NormalCurvePoints(c.table, c.mean, c.sd) : std::vector<ChartPoint>{};
    const auto points = HistogramPoints(c.table);
    std::string error;
    charts::Page page;
    page.decimalSeparator = q.decimalSeparator;
    if (!charts::WriteChart(path, HistogramChart(c.title, points, normal, "", q.decimalSeparator),
                            page, error)) {
      std::cerr << "não foi possível gravar " << path << ": " << error << "\n";
      // The return value tells the analysis that this chart failed, while the flag remembers it
      // for the exit status after the analysis has ended.
      chartFailed = true;
      return false;
    }
    return true;
  };
  const auto t1 = std::chrono::steady_clock::now();
  // Without a chart path an empty sink is passed, because the real one would try to write to an
  // empty file name.
  const DescriptiveResult result =
      RunDescriptiveResult(table, q, chartPath.empty() ? ChartSink{} : sink);
  // Must follow the analysis, since chartFailed gets its value during that call. A failed chart
  // makes the status refused but keeps the report, which begins with the notes from the table
  // reader.
  Outcome outcome{chartFailed ? kRefused : kDone,
                  ReaderNotesReportText(readerNotes) + result.report};
  outcome.json["input"] = {{"table", tablePath}, {"records", table.RecordCount()}};
  outcome.json["result"] = DescriptiveResultJson(result);
  if (timing) {
    // Taken after the JSON is built, and the charts are written during the analysis, so the second
    // figure covers both as well as the statistics.
    const auto t2 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "registros: %zu\nleitura: %.3f s\nanálise e relatório: %.3f s\n",
                 table.RecordCount(), std::chrono::duration<double>(t1 - t0).count(),
                 std::chrono::duration<double>(t2 - t1).count());
  }
  return outcome;
}

}  // namespace

// Puts the help together from the same pieces and in the same order as the other commands, with
// the flag part generated from the table that also parses the arguments.
Command DescriptiveCommand() {
  return {"descriptive",
          "estatísticas descritivas de colunas de uma tabela ou de uma amostra digitada",
          std::string(kUsage) + kAbout + Flags().Help() + kClosing,
          Flags().Docs(),
          {},
          Run};
}

}  // namespace ondrel::cli
