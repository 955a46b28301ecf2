// ondrel-batch test: the hypothesis tests from typed summary statistics, or from
// the statistics of a table column (with --by, of the two populations of a
// classification column).
#include <algorithm>
#include <cstdio>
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
#include "core/number_text.h"
#include "core/prompter.h"
#include "core/report.h"
#include "estimation/estimation_json.h"
#include "estimation/hypothesis_tests.h"
#include "estimation/table_estimation.h"
#include "table/analysed_values.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

using estimation::Parameter;

constexpr const char* kUsage =
    "Uso: ondrel-batch test mean --stat MÉDIA --n N --variance S2 --h0 M0 [--alpha A]\n"
    "       ondrel-batch test proportion --y Y --n N --h0 P0 [--alpha A]\n"
    "       ondrel-batch test variance --stat S2 --n N --h0 V0 [--alpha A]\n"
    "       ondrel-batch test difference --mean1 M1 --n1 N1 --mean2 M2 --n2 N2\n"
    "                                    --var1 V1 --var2 V2 --h0 D0 [--alpha A]\n"
    "       ondrel-batch test mean|variance --table ARQUIVO --column NOME --h0 H0 [--alpha A]\n"
    "       ondrel-batch test difference --table ARQUIVO --column NOME --by CLASSE\n"
    "                                    --h0 D0 [--alpha A] [--decimal-separator C]\n";

constexpr const char* kAbout =
    "\n"
    "Testes de hipóteses bilaterais, com a decisão ao nível de significância A.\n\n"
    "  mean        teste t de Ho: m = M0; --stat média, --n tamanho (> 1), --variance\n"
    "              variância da amostra (> 0).\n"
    "  proportion  aproximação normal de Ho: p = P0 (0 <= P0 <= 1); --y sucessos,\n"
    "              --n tamanho (> 1, >= y).\n"
    "  variance    qui-quadrado de Ho: V = V0 (> 0); --stat variância amostral (> 0).\n"
    "  difference  Ho: m1 - m2 = D0; teste F das variâncias, teste t com variância\n"
    "              combinada e teste t de Satterthwaite; --mean1, --n1, --mean2, --n2\n"
    "              (> 1), --var1, --var2 (> 0).\n";

// Printed after the flags' own lines. It describes --table, --sheet, --column, --by and
// --decimal-separator, whose rows in Flags() carry no help text.
constexpr const char* kClosing =
    "Com --table ARQUIVO e --column NOME, a média, o tamanho e a variância vêm da\n"
    "coluna (células vazias deixadas de fora); com --by CLASSE (dois níveis), os das\n"
    "duas populações, para o teste difference. --decimal-separator C é o separador\n"
    "decimal dos níveis numéricos (padrão: o do idioma do sistema). --sheet PLANILHA\n"
    "escolhe a planilha de uma pasta de trabalho (o nome ou a posição; sem ela, a\n"
    "primeira).\n\n"
    "Os números digitados aceitam \".\" ou \",\" decimal. O relatório vai para a saída\n"
    "padrão; as mensagens, para a saída de erro. Estado de saída: 0 concluído,\n"
    "1 valores recusados, 2 uso incorreto.\n";

using Options = TypedStatistics;

// The shared statistic flags are joined with the ones this subcommand adds, and TakeParameter
// receives the arguments that are not flags. The table is built once and serves parsing, help and
// docs.
const FlagTable<Options>& Flags() {
  static const FlagTable<Options> table{
      StatisticFlags<Options>({
          Kept<Options>("--h0", "H", "  --h0 H      o valor da hipótese (obrigatório).\n"),
          Kept<Options>("--alpha", "A",
                        "  --alpha A   nível de significância, entre 0 e 1 (0.05).\n\n"),
          Kept<Options>("--table", "ARQUIVO"),
          Kept<Options>("--sheet", "PLANILHA"),
          Kept<Options>("--column", "NOME"),
          Kept<Options>("--by", "CLASSE"),
          Kept<Options>("--decimal-separator", "C"),
      }),
      TakeParameter<Options>};
  return table;
}

// Prints the reason and the usage lines to standard error; Run returns its status as an Outcome
// without a report.
int Usage(const std::string& message) {
  std::cerr << "ondrel-batch test: " << message << "\n" << kUsage;
  return kBadUsage;
}

// 21 significant digits carry an 80-bit value through its text unchanged.
std::string Exact(Extended x) {
  return GeneralText(x, 21);
}

// An exact match wins, and case is ignored only when there is none. With columns "Peso" and
// "peso", asking for "peso" finds the second one. Callers must check for a negative result before
// casting it to an index.
long FindColumn(const Table& t, const std::string& name) {
  const long c = t.FindColumn(name);
  return c >= 0 ? c : t.FindColumnNoCase(name);
}

// Both sources of statistics end in the same map: typed flags are there from the parsing, and
// those of a table are written into it under the same flag names. From there on one path fills the
// test's fields, runs it and builds the report and JSON.
Outcome Run(const std::vector<std::string>& args) {
  Options o;
  if (const auto problem = Flags().ReadError(args, o)) return Usage(*problem);
  const std::string& what = o.what;
  // A mutable reference on purpose, since the table branch stores its computed statistics here as
  // if they had been typed.
  std::map<std::string, std::string>& v = o.values;
  static const std::map<std::string, Parameter> parameters = {
      {"mean", Parameter::Mean},
      {"proportion", Parameter::Proportion},
      {"variance", Parameter::Variance},
      {"difference", Parameter::MeanDifference}};
  const auto it = parameters.find(what);
  if (it == parameters.end()) {
    return Usage(what.empty() ? "falta o parâmetro" : "parâmetro desconhecido: " + what);
  }
  const Parameter p = it->second;
  // Each of the four tests needs the hypothesis value, so it is checked once here and v.at("--h0")
  // below cannot throw.
  if (!v.count("--h0")) return Usage("falta --h0");
  const std::string sepText = v.count("--decimal-separator")
                                  ? v.at("--decimal-separator")
                                  : std::string(1, DefaultDecimalSeparator());
  // Counts bytes, so a separator that takes several bytes in UTF-8 is refused as well.
  if (sepText.size() != 1) return Usage("--decimal-separator espera um caractere");

  // The order matters: names[i] fills fields.values[i], and RunTest receives the values by
  // position, without the names. For the mean, position 0 is --stat, 1 is --n, 2 is --alpha and 3
  // is --variance.
  std::vector<std::string> names;
  switch (p) {
    case Parameter::Mean:
      names = {"--stat", "--n", "--alpha", "--variance"};
      break;
    case Parameter::Proportion:
      names = {"--y", "--n", "--alpha"};
      break;
    case Parameter::Variance:
      names = {"--stat", "--n", "--alpha"};
      break;
    // MeanDifference is the remaining parameter. It has the longest list, seven values, which
    // fields.values must be able to hold.
    default:
      names = {"--mean1", "--n1", "--mean2", "--n2", "--var1", "--var2", "--alpha"};
      break;
  }
  StderrPrompter prompter;
  Report out;
  // Added before any table is read, so that the title stands above the reader's notes in the
  // report.
  out.AppendLine(estimation::TestTitle(p));
  // Stays null unless a table is used, and the JSON gets an "input" member only when it is not
  // null.
  nlohmann::json input;
  if (v.count("--table")) {
    // The statistics come from the table instead of flags.
    for (const char* flag : {"--stat", "--n", "--variance", "--y", "--mean1", "--n1", "--mean2",
                             "--n2", "--var1", "--var2"}) {
      // A typed statistic next to --table would compete with the one computed from the column, so
      // the mixture is refused before the file is opened.
      if (v.count(flag)) return Usage(std::string(flag) + " não se usa com --table");
    }
    if (p == Parameter::Proportion) return Usage("proportion não se calcula de uma tabela");
    if (!v.count("--column")) return Usage("--table precisa de --column");
    // The two conditions must agree. A difference without --by and a mean or variance with --by
    // are both refused; the other two combinations pass.
    if ((p == Parameter::MeanDifference) != (v.count("--by") > 0)) {
      return Usage("--by é usado com difference, e difference com --table pede --by");
    }
    std::vector<std::string> readerNotes;
    std::optional<Table> loaded =
        LoadAnalysisTable(v.at("--table"), readerNotes, o.ValueOr("--sheet"));
    if (!loaded) return kRefused;
    Table table = std::move(*loaded);
    input = {{"table", v.at("--table")}, {"records", table.RecordCount()}};
    out.Append(ReaderNotesReportText(readerNotes));
    const long c = FindColumn(table, v.at("--column"));
    if (c < 0) return Usage("coluna inexistente: " + v.at("--column"));
    if (p == Parameter::MeanDifference) {
      const long by = FindColumn(table, v.at("--by"));
      if (by < 0) return Usage("coluna inexistente: " + v.at("--by"));
      // The separator is used in this call alone, for the numeric levels of the classification
      // column. The mean and variance branch has no use for it.
      const auto s = estimation::SummariseTwoPopulations(table, static_cast<std::size_t>(by),
                                                         static_cast<std::size_t>(c), sepText[0],
                                                         out, prompter);
      if (!s) return kRefused;
      // The numbers go back to text so that they take the same route as typed ones, through
      // fields.values into RunTest.
      v["--mean1"] = Exact(s->mean1);
      v["--n1"] = std::to_string(s->n1);
      v["--mean2"] = Exact(s->mean2);
      v["--n2"] = std::to_string(s->n2);
      v["--var1"] = Exact(s->var1);
      v["--var2"] = Exact(s->var2);
    } else {
      const auto s = estimation::SummariseColumn(table, static_cast<std::size_t>(c), prompter);
      if (!s) return kRefused;
      // Values left out for not being finite are mentioned in the report, so the reader can see
      // why n is smaller than expected.
      if (s->notFinite > 0)
        out.Append(NotFiniteLeftOutLine(s->notFinite, table.Name(static_cast<std::size_t>(c))));
      // The meaning of --stat depends on the test: the sample mean for mean, the sample variance
      // for variance.
      v["--stat"] = Exact(p == Parameter::Mean ? s->mean : s->variance);
      v["--n"] = std::to_string(s->n);
      // The variance test already has this number in --stat, and its list of names has no
      // --variance to fill.
      if (p == Parameter::Mean) v["--variance"] = Exact(s->variance);
    }
  }
  estimation::TestFields fields;
  fields.h0 = v.at("--h0");
  // Values are copied in the order of names. A missing --alpha becomes 0.05, while any other
  // missing statistic is a usage error that names the flag, such as "mean precisa de --variance".
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (v.count(names[i])) {
      fields.values[i] = v.at(names[i]);
    } else if (names[i] == "--alpha") {
      fields.values[i] = "0.05";
    } else {
      return Usage(what + " precisa de " + names[i]);
    }
  }
  Outcome outcome{kRefused};
  // The two lists are paired by index. The hypothesis value is kept outside fields.values, so it
  // is added to both at the end; for the mean this gives five pairs.
  std::vector<std::string> read = names;
  std::vector<std::string> texts(fields.values.begin(),
                                 fields.values.begin() + static_cast<std::ptrdiff_t>(names.size()));
  read.push_back("--h0");
  texts.push_back(fields.h0);
  if (!input.is_null()) outcome.json["input"] = input;
  // Stored before the test runs, so a refused test still reports which statistics it was given.
  // The "test" member is added on success.
  outcome.json["result"] = {{"parameter", what}, {"statistics", TypedStatisticsJson(read, texts)}};
  // Unlike the table loading failures above, a fault here does not return at once: its message is
  // printed and the outcome goes back as kRefused with the JSON gathered so far.
  try {
    estimation::HypothesisTestResult result;
    if (estimation::RunTest(p, fields, out, prompter, result)) {
      outcome.status = kDone;
      // The report is copied from out only on success, so the title and notes of a refused test
      // are not written as a report.
      outcome.report = out.Text();
      outcome.json["result"]["test"] = estimation::HypothesisTestJson(result);
    }
  } catch (const RuntimeFault& e) {
    std::cerr << e.what() << "\n";
  }
  return outcome;
}

}  // namespace

// The modes repeat the keys of the parameters map in Run, and the shell completion offers them
// after "test". A new parameter needs an entry in both.
Command TestCommand() {
  return {"test",
          "testes de hipóteses (estatísticas ou tabela)",
          std::string(kUsage) + kAbout + Flags().Help() + kClosing,
          Flags().Docs(),
          {"mean", "proportion", "variance", "difference"},
          Run};
}

}  // namespace ondrel::cli
