// ondrel-batch estimate: estimation from typed summary statistics, or from the
// columns of a table (with --by, the difference of the two populations of a
// classification column), writing what the report window receives.
#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/stderr_prompter.h"
#include "cli/table_loading.h"
#include "cli/typed_statistics.h"
#include "core/errors.h"
#include "core/locale_separator.h"
#include "core/prompter.h"
#include "core/report.h"
#include "estimation/estimation_json.h"
#include "estimation/summary_estimation.h"
#include "estimation/table_estimation.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

using estimation::Parameter;

// Produces point and interval estimates by one of two routes, chosen in Run by the presence of
// --table. RunTable loads a table, resolves the column names and estimates one column after
// another, gathering the text in a shared report. RunSummary arranges the typed statistics in the
// field order of the chosen parameter and makes a single estimate. Both return an Outcome with a
// status, the report text and JSON, and both turn a RuntimeFault into a refusal.
constexpr const char* kUsage =
    "Uso: ondrel-batch estimate mean --stat MÉDIA --n N --variance S2 [--alpha A]\n"
    "       ondrel-batch estimate proportion --y Y --n N [--alpha A]\n"
    "       ondrel-batch estimate variance|sd|cv --stat VALOR --n N [--alpha A]\n"
    "       ondrel-batch estimate difference --mean1 M1 --n1 N1 --mean2 M2 --n2 N2\n"
    "                                        --var1 V1 --var2 V2 [--alpha A]\n"
    "       ondrel-batch estimate --table ARQUIVO --column NOME [--column NOME]...\n"
    "                             [--by CLASSE] [--alpha A] [--decimal-separator C]\n";

constexpr const char* kAbout =
    "\n"
    "Estimação por ponto e por intervalo de confiança.\n\n"
    "A partir de estatísticas amostrais:\n"
    "  mean        média: --stat média amostral, --n tamanho da amostra (> 1),\n"
    "              --variance variância da amostra (>= 0); intervalo t.\n"
    "  proportion  proporção: --y sucessos, --n tamanho (> 1, >= y); oito intervalos\n"
    "              (exato, normal, arco-seno, Poisson, Blyth, Hall, Molenaar, Pratt).\n"
    "  variance    variância: --stat variância amostral (>= 0); intervalo qui-quadrado.\n"
    "  sd          desvio padrão: --stat desvio padrão amostral (>= 0).\n"
    "  cv          coeficiente de variação: --stat CV como razão, entre 0 e 1.\n"
    "  difference  diferença de duas médias: --mean1, --n1, --mean2, --n2 (> 1),\n"
    "              --var1, --var2 (> 0); teste F das variâncias e os intervalos com\n"
    "              variâncias homogêneas e não homogêneas (Satterthwaite).\n";

constexpr const char* kClosing =
    "Os números digitados aceitam \".\" ou \",\" decimal. O relatório vai para a saída\n"
    "padrão; as mensagens, para a saída de erro. Estado de saída: 0 concluído,\n"
    "1 valores recusados, 2 uso incorreto.\n";

int Usage(const std::string& message) {
  std::cerr << "ondrel-batch estimate: " << message << "\n" << kUsage;
  return kBadUsage;
}

// Single-valued flags live in the values map of the base, keyed by the flag's spelling, and the
// positional parameter in what. --column may be repeated, which a map with one text per flag
// cannot hold, so it has its own list.
struct Options : TypedStatistics {
  std::vector<std::string> columns;
};

// Built on the first call and shared afterwards by the parser and by the help text, so the order
// of the entries matters to the reader of the help as well.
const FlagTable<Options>& Flags() {
  static const FlagTable<Options> table{
      StatisticFlags<Options>({
          Kept<Options>("--alpha", "A",
                        "  --alpha A   nível de significância, entre 0 e 1 (0.05).\n\n"),
          Kept<Options>("--table", "ARQUIVO",
                        "A partir de uma tabela (.fdt, .csv, ...):\n"
                        "  --table ARQUIVO  a tabela.\n"),
          Kept<Options>(
              "--sheet", "PLANILHA",
              "  --sheet PLANILHA a planilha de uma pasta de trabalho (.ods, .xlsx, .xls):\n"
              "                   o nome ou a posição (1, 2, ...); sem ela, a primeira.\n"),
          {"--column", "NOME",
           "  --column NOME    uma coluna a estimar (repita para várias): média, variância,\n"
           "                   desvio padrão, CV, assimetria e curtose. Células vazias são\n"
           "                   deixadas de fora e contadas.\n",
           Append(&Options::columns)},
          // The table's lines of --alpha follow --by, which they speak of.
          Kept<Options>(
              "--by", "CLASSE",
              "  --by CLASSE      coluna classificatória de dois níveis: estima a diferença das\n"
              "                   médias das duas populações de cada coluna --column.\n"
              "  --alpha A        nível de significância (0.05; sem --by, um valor inválido\n"
              "                   volta a 0.05).\n"),
          Kept<Options>("--decimal-separator", "C",
                        "  --decimal-separator C  separador decimal dos níveis numéricos (padrão: "
                        "o do idioma\n"
                        "                         do sistema, LC_ALL, LC_NUMERIC ou LANG).\n\n"),
      }),
      TakeParameter<Options>};
  return table;
}

// Returns no options when the flags cannot be read and puts the reason in error; error stays
// untouched on success.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  Options o;
  if (const auto problem = Flags().ReadError(args, o)) {
    error = *problem;
    return std::nullopt;
  }
  return o;
}

// The exact spelling wins, so in a table with both "peso" and "PESO" each can still be reached;
// the search that ignores case is only a fallback. A negative result means no such column.
long FindColumn(const Table& t, const std::string& name) {
  const long c = t.FindColumn(name);
  return c >= 0 ? c : t.FindColumnNoCase(name);
}

// Settles the separator, the table and all the column names before the first estimate, so a
// misspelt last --column costs no partial report.
Outcome RunTable(const Options& f) {
  if (f.columns.empty()) return Usage("--table precisa de ao menos uma --column");
  const std::string sepText = f.values.count("--decimal-separator")
                                  ? f.values.at("--decimal-separator")
                                  : std::string(1, DefaultDecimalSeparator());
  // The size is in bytes: an empty text is refused, and so is a character that UTF-8 writes in
  // several bytes. The code below relies on sepText[0] being the whole separator.
  if (sepText.size() != 1) return Usage("--decimal-separator espera um caractere");
  std::vector<std::string> readerNotes;
  std::optional<Table> loaded =
      LoadAnalysisTable(f.values.at("--table"), readerNotes, f.ValueOr("--sheet"));
  if (!loaded) return kRefused;
  Table table = std::move(*loaded);
  std::vector<std::size_t> columns;
  for (const std::string& name : f.columns) {
    const long c = FindColumn(table, name);
    if (c < 0) return Usage("coluna inexistente: " + name);
    columns.push_back(static_cast<std::size_t>(c));
  }
  // A negative index stands for no classification column and later selects the one-population
  // branch.
  long by = -1;
  if (f.values.count("--by")) {
    by = FindColumn(table, f.values.at("--by"));
    if (by < 0) return Usage("coluna inexistente: " + f.values.at("--by"));
  }
  // Kept as text because the estimation functions take the level as typed.
  const std::string alpha = f.values.count("--alpha") ? f.values.at("--alpha") : "0.05";
  StderrPrompter prompter;
  Report current;
  // The reader's notes go in first, ahead of the estimates they may bear on.
  current.Append(ReaderNotesReportText(readerNotes));
  Report buffer;
  // Each column is one run that ends by handing the buffer to the report.
  const auto handOver = [&] {
    current.Append(buffer.Text());
    buffer.Clear();
  };
  try {
    if (by >= 0) {
      // Written once, before the loop, so it enters the report together with the first column's
      // text.
      buffer.AppendLine(estimation::ClassificationLine(table.Name(static_cast<std::size_t>(by))));
      for (const std::size_t c : columns) {
        estimation::EstimateTwoPopulations(table, static_cast<std::size_t>(by), c, alpha,
                                           sepText[0], current, buffer, prompter);
        handOver();
      }
    } else {
      for (const std::size_t c : columns) {
        estimation::EstimateColumn(table, c, alpha, buffer, prompter);
        handOver();
      }
    }
  } catch (const RuntimeFault& e) {
    // Saves what the interrupted column had already written. Columns finished earlier are in the
    // report by now, and the remaining ones are not run.
    handOver();
    std::cerr << e.what() << "\n";
    // A refusal still carries the partial report and the input description, but no result entry.
    Outcome refused{kRefused, current.Text()};
    refused.json["input"] = {{"table", f.values.at("--table")}, {"records", table.RecordCount()}};
    return refused;
  }
  // One message shown is enough for a refused status, even though the report is complete and is
  // returned with it.
  Outcome outcome{prompter.Shown() > 0 ? kRefused : kDone, current.Text()};
  outcome.json["input"] = {{"table", f.values.at("--table")}, {"records", table.RecordCount()}};
  // The doubled braces around alpha make a JSON object; a single pair would become a two-element
  // array.
  outcome.json["result"] = {{"parameter", "columns"},
                            {"statistics", {{"alpha", JsonNumber(estimation::TableAlpha(alpha))}}}};
  return outcome;
}

// Works in three steps: choose the flags that belong to the parameter, fill the fields from them,
// and refuse flags left over. Only then is the estimate attempted.
Outcome RunSummary(const Options& f) {
  static const std::map<std::string, Parameter> parameters = {
      {"mean", Parameter::Mean},
      {"proportion", Parameter::Proportion},
      {"variance", Parameter::Variance},
      {"sd", Parameter::StandardDeviation},
      {"cv", Parameter::CoefficientOfVariation},
      {"difference", Parameter::MeanDifference}};
  const auto it = parameters.find(f.what);
  if (it == parameters.end()) {
    return Usage(f.what.empty() ? "falta o parâmetro" : "parâmetro desconhecido: " + f.what);
  }
  const Parameter p = it->second;
  // The position of a flag in this list is the index of its field, so the order is a contract with
  // EstimateFromFields. For the mean, --n lands in field 1 and --variance in field 3, after alpha;
  // for the difference, alpha is field 6.
  std::vector<std::string> names;
  switch (p) {
    case Parameter::Mean:
      names = {"--stat", "--n", "--alpha", "--variance"};
      break;
    case Parameter::Proportion:
      names = {"--y", "--n", "--alpha"};
      break;
    case Parameter::MeanDifference:
      names = {"--mean1", "--n1", "--mean2", "--n2", "--var1", "--var2", "--alpha"};
      break;
    // Variance, standard deviation and coefficient of variation share the same three fields.
    default:
      names = {"--stat", "--n", "--alpha"};
      break;
  }
  estimation::ValueFields fields;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (f.values.count(names[i])) {
      fields[i] = f.values.at(names[i]);
    } else if (names[i] == "--alpha") {
      // The only flag with a default; any other one missing is a usage error that names it.
      fields[i] = "0.05";
    } else {
      return Usage(f.what + " precisa de " + names[i]);
    }
  }
  // Catches flags of another parameter, such as --y with mean, and also --decimal-separator given
  // without --table. Ignoring them would hide a mistake in the command line.
  for (const auto& [flag, value] : f.values) {
    if (std::find(names.begin(), names.end(), flag) == names.end()) {
      return Usage(flag + " não se aplica a " + f.what);
    }
  }
  StderrPrompter prompter;
  Report out;
  out.AppendLine(estimation::EstimationTitle(p));
  // Starts as refused and becomes done only when an estimate exists, so a fault and an empty
  // result both end the same way. The typed statistics are in the JSON in either case.
  Outcome outcome{kRefused};
  outcome.json["result"] = {{"parameter", f.what},
                            {"statistics", TypedStatisticsJson(names, fields)}};
  try {
    if (const auto e = estimation::EstimateFromFields(p, fields, prompter)) {
      estimation::WriteSummaryEstimate(out, *e);
      outcome.status = kDone;
      // Taken only on success: the title already in out is never reported alone.
      outcome.report = out.Text();
      outcome.json["result"]["estimate"] = estimation::SummaryEstimateJson(*e);
    }
  } catch (const RuntimeFault& e) {
    std::cerr << e.what() << "\n";
  }
  return outcome;
}

Outcome Run(const std::vector<std::string>& args) {
  std::string error;
  const auto flags = Parse(args, error);
  if (!flags) return Usage(error);
  if (flags->values.count("--table")) {
    if (!flags->what.empty()) return Usage("--table não leva parâmetro: " + flags->what);
    return RunTable(*flags);
  }
  // These two would have no effect on typed statistics. The list is tested apart because --column
  // is not in the values map.
  if (!flags->columns.empty() || flags->values.count("--by")) {
    return Usage("--column e --by pedem --table");
  }
  return RunSummary(*flags);
}

}  // namespace

Command EstimateCommand() {
  return {"estimate",
          "estimação de parâmetros (estatísticas ou tabela)",
          std::string(kUsage) + kAbout + Flags().Help() + kClosing,
          Flags().Docs(),
          {"mean", "proportion", "variance", "sd", "cv", "difference"},
          Run};
}

}  // namespace ondrel::cli
