// ondrel-batch anova: the analysis of variance without a window. The options build
// the request the dialogs fill, through the same rules and messages (model checks,
// source options, response choice, transformations), and the engine writes the
// same report.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "anova/anova_engine.h"
#include "anova/anova_report.h"
#include "anova/anova_request.h"
#include "anova/model_dialog_logic.h"
#include "anova/model_language.h"
#include "anova/response_choice.h"
#include "anova/source_options.h"
#include "anova/transformations.h"
#include "charts/chart_render.h"
#include "cli/commands.h"
#include "cli/stderr_prompter.h"
#include "cli/table_flags.h"
#include "cli/table_loading.h"
#include "comparisons/comparison_runner.h"
#include "comparisons/contrast_entries.h"
#include "comparisons/regression_terms.h"
#include "core/locale_separator.h"
#include "core/number_text.h"
#include "core/prompter.h"
#include "core/report.h"
#include "publication/analysis_charts.h"
#include "publication/anova_json.h"
#include "publication/result_files.h"
#include "publication/result_tables.h"
#include "table/spreadsheet_common.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

using namespace ondrel::anova;

// Printed by Usage after an error and placed at the head of the help in AnovaCommand. It is
// written by hand, apart from the table in Flags(), so a new flag has to be added in both places
// to appear in the synopsis and in the detailed help.
constexpr const char* kUsage =
    "Uso: ondrel-batch anova --table ARQUIVO --model LINHA [--model LINHA]...\n"
    "       --response NOME[:T[,T...]] [--response ...]\n"
    "       [--test FONTE:TESTE[:ALFA[:DESDOBRAR]]]... [--k-ratio K]\n"
    "       [--complex-variance FONTE:OPÇÃO:QMEa,QMEb,b,k]\n"
    "       [--contrast FONTE:c1,c2,...]... [--regression FONTE:TERMO[,TERMO...]]\n"
    "       [--control FONTE:NÍVEL]... [--assumptions FONTE]... [--boxcox]\n"
    "       [--adjusted-means] [--covariate NOME] [--experiment CAMPO [--within FONTE]...]\n"
    "       [--letters ESTILO] [--tables ARQUIVO] [--chart TIPO[:FONTE]:ARQUIVO]...\n"
    "       [--chart-dpi N]\n"
    "       [--sheet PLANILHA] [--decimal-separator C] [--timing]\n";

// Stands between the synopsis and the flag descriptions when AnovaCommand joins the help text,
// hence the blank line at each end.
constexpr const char* kAbout =
    "\n"
    "Análise de variância (Anava) da tabela ARQUIVO (.fdt, .csv, ...).\n\n";

// Ends the help. The exit states described here are the ones Run returns as kDone, kRefused and
// kBadUsage, so a new cause of refusal in Run may need a word here too.
constexpr const char* kClosing =
    "O relatório vai para a saída padrão, começando por \"Arquivo analisado:\";\n"
    "as mensagens, para a saída de erro. Estado de saída: 0 concluído, 1 análise\n"
    "recusada (também quando uma variável resposta não tem valores ou uma lista de\n"
    "--contrast tem erros), 2 uso incorreto.\n";

// The batch prompter, which also notes a contrast list the dialog would have sent
// back for correction: in a batch run there is no one to correct it, and the run
// must not end as done.
class BatchPrompter : public StderrPrompter {
 public:
  // A refused list is recognised by comparing the whole text with the two message constants, so
  // the code that warns must pass exactly those texts. The other warnings are shown and leave the
  // exit state alone. The text is forwarded in both cases, so noting a refusal does not hide it
  // from the user.
  void Warning(const std::string& text) override {
    if (text == comparisons::kContrastErrorsMessage ||
        text == comparisons::kContrastFinishErrorMessage)
      refused_ = true;
    StderrPrompter::Warning(text);
  }
  // Run reads this after RunAnova has returned. Once set, the flag is not cleared, so one faulty
  // list is enough to end the run as refused even when the rest of the report was written.
  bool Refused() const { return refused_; }

 private:
  bool refused_ = false;
};

// One --test as typed, split into fields but not interpreted: the source, the test's name and the
// level are only resolved in Run, once the model exists. The last two fields stay empty when the
// flag leaves them out.
struct TestOption {
  std::string source;
  std::string test;
  std::string alpha;
  std::string split;
};

// One --complex-variance as typed. The slot is the option's number within its source, counted in
// the order of the --test flags for that source, and the values are still one comma-separated
// text.
struct ComplexOption {
  std::string source;
  std::string slot;
  std::string values;
};

// A chart asked for: its kind, the source as typed (empty for the residuals' kinds)
// and the file.
struct ChartOption {
  // The flag handler overwrites this default with the kind it has read, so the initial value only
  // keeps the member from being indeterminate.
  publication::ChartKind kind = publication::ChartKind::kMeans;
  std::string source;
  std::string path;
};

// The command line after reading and before any check against the table or the model. Repeated
// flags keep their order in the vectors, which matters: the order of --test numbers the options of
// a source, and that of --contrast the contrasts.
struct Options {
  std::string table;
  std::string sheet;  // of a workbook; empty: the first
  std::vector<std::string> models;
  std::vector<std::string> responses;
  std::vector<TestOption> tests;
  std::vector<ComplexOption> complexVariances;
  std::vector<std::pair<std::string, std::string>> contrasts;    // source, coefficients
  std::vector<std::pair<std::string, std::string>> regressions;  // source, terms
  std::vector<std::pair<std::string, std::string>> controls;     // source, level
  std::vector<std::string> assumptions;                          // sources
  bool boxCox = false;
  LetterStyle letters = LetterStyle::kNumbered;
  bool adjustedMeans = false;
  std::string covariate;
  std::string experiment;
  // Each entry is matched by SourceLine in Run, so the number of a line serves as well as its
  // text.
  std::vector<std::string> within;  // model lines
  std::string tables;               // the file of the result tables; none when empty
  std::vector<ChartOption> charts;
  double chartDpi = 300;
  // Kept as text, because --decimal-separator may come later on the command line and Run needs
  // both to read the number. When absent, the request keeps its own value.
  std::optional<std::string> kRatio;
  char decimalSeparator = DefaultDecimalSeparator();
  bool timing = false;
};

// Empty pieces are kept, so callers can count fields and notice one left out: "1,,3" gives three
// pieces with an empty one in the middle, and an empty text gives one empty piece, so the result
// has at least one element.
std::vector<std::string> SplitAt(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t p = s.find(sep, start);
    parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return parts;
}

// The message and the synopsis go to standard error, leaving standard output to the report. The
// return value lets Run write "return Usage(...)" at each faulty option, which drops the report
// begun so far.
int Usage(const std::string& message) {
  std::cerr << "ondrel-batch anova: " << message << "\n" << kUsage;
  return kBadUsage;
}

// Accepts digits alone, so "3" gives 3 while "+3", "1.5" and an empty text give nothing. The limit
// of nine digits keeps the largest value, 999999999, below the maximum of a 32-bit int, so the
// cast below loses nothing.
std::optional<int> WholeNumber(const std::string& s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // The optional is dereferenced without a test: the checks above leave only one to nine digits,
  // which ParseWholeNumber is relied on to accept.
  return static_cast<int>(*ParseWholeNumber(s));
}

// The model line a SOURCE names: its exact text, else its number (the residual is
// no source of options).
int SourceLine(const AnovaRequest& request, const std::string& source) {
  // Lines count from 1 and the loop stops before the last one, the residual. Text goes before
  // number, so a model line whose text is itself a number is found by that text and not by
  // position.
  for (int j = 1; j < request.SourceCount(); ++j) {
    if (request.Source(j).line == source) return j;
  }
  const auto n = WholeNumber(source);
  // With two model lines and the residual SourceCount() is 3, so "1" and "2" are accepted and "3"
  // is not. The 0 returned below means unknown; callers have to test for it before using the
  // result as a line.
  if (n && *n >= 1 && *n < request.SourceCount()) return *n;
  return 0;
}

// The model's checks of "Fim", each fault shown: the lines as sources, or nothing
// when the model cannot close.
std::optional<std::vector<ModelSource>> CheckModel(const std::vector<std::string>& lines,
                                                   const Table& table, Prompter& prompter) {
  // The model's lines are checked against the table's column names, so the table has to be loaded
  // before the model can be read.
  std::vector<std::string> fields;
  for (std::size_t c = 0; c < table.ColumnCount(); ++c) fields.push_back(table.Name(c));
  ModelLinesCheck check = CheckModelLines(lines, fields);
  // The warnings are given before the decision to stop, so that one run shows the faults of
  // several lines together instead of one per attempt.
  for (const auto& w : check.lineFaults) prompter.Warning(w);
  if (check.duplicate) prompter.Warning(*check.duplicate);
  if (check.unknownName) prompter.Warning(*check.unknownName);
  if (!check.Passes()) return std::nullopt;
  return std::move(check.sources);
}

// The single description of the flags: Parse reads the arguments with it, and AnovaCommand takes
// its help and docs from it. The table is a function-local static, built on the first call and
// shared afterwards. Handlers check only the shape of a value; whether a source, test or level
// exists is left to Run, since flags may come in any order and the table is not loaded yet.
const FlagTable<Options>& Flags() {
  static const FlagTable<Options> table{{
      TableFlag<Options>(),
      {"--model", "LINHA",
       "--model LINHA      uma linha do modelo, como digitada no diálogo: um fator (trat),\n"
       "                   uma interação (A*B), um fator aninhado (B(A)) ou uma linha de\n"
       "                   erro (erro=bloco*A). A linha \"Fim\" (o resíduo) é acrescentada.\n",
       Append(&Options::models)},
      {"--response", "NOME:T",
       "--response NOME:T  variável resposta, com até 5 transformações T separadas por\n"
       "                   vírgula: 1 raiz quadrada, 2 raiz de Y+0.5, 3 raiz de Y+1,\n"
       "                   4 log10, 5 ln, 6 arco seno da raiz de Y (proporções, 0 a 1),\n"
       "                   7 arco seno da raiz de Y/100 (porcentagens, 0 a 100), em\n"
       "                   radianos. A variável é analisada sem transformação e depois\n"
       "                   com cada transformação, na ordem dada.\n",
       Append(&Options::responses)},
      {"--test", "FONTE:TESTE[:ALFA[:DESDOBRAR]]",
       "--test FONTE:TESTE[:ALFA[:DESDOBRAR]]\n"
       "                   uma opção da fonte FONTE (o texto da linha ou o seu número):\n"
       "                   none, tukey, snk, bonferroni, lsd, scott-knott, contrasts,\n"
       "                   regression, waller-duncan, duncan, scheffe, dunnett; ALFA, o\n"
       "                   nível de significância\n"
       "                   (0.05); DESDOBRAR, o fator a desdobrar de uma interação ou\n"
       "                   fonte aninhada (nome ou posição). Até 7 opções por fonte, na\n"
       "                   ordem dada.\n",
       [](Options& o, const std::string& v) {
         // The source may itself hold no ":"; the last fields are the test's.
         const auto parts = SplitAt(v, ':');
         // "trat:tukey:0.01" gives three parts, with no split. An empty middle field is allowed:
         // "A*B:tukey::B" leaves the level empty, which Run takes as 0.05, and splits by B.
         if (parts.size() < 2 || parts.size() > 4) {
           throw FlagError("--test espera FONTE:TESTE[:ALFA[:DESDOBRAR]]: " + v);
         }
         TestOption t;
         t.source = parts[0];
         t.test = parts[1];
         if (parts.size() > 2) t.alpha = parts[2];
         if (parts.size() > 3) t.split = parts[3];
         o.tests.push_back(t);
       }},
      {"--k-ratio", "K",
       "--k-ratio K        razão K do teste de Waller-Duncan (100), maior que 1.\n",
       [](Options& o, const std::string& v) { o.kRatio = v; }},
      {"--complex-variance", "FONTE:OPÇÃO:QMEa,QMEb,b,k",
       "--complex-variance FONTE:OPÇÃO:QMEa,QMEb,b,k\n"
       "                   a opção OPÇÃO (1..7) da fonte usa como erro a variância complexa\n"
       "                   [QMEa + b*QMEb]/k, QMEa e QMEb dados pela ordem da linha de erro.\n",
       [](Options& o, const std::string& v) {
         const auto parts = SplitAt(v, ':');
         // Only the three colon-separated fields are counted here. The four values inside the last
         // one are separated by Run, which also needs the model to check them.
         if (parts.size() != 3)
           throw FlagError("--complex-variance espera FONTE:OPÇÃO:QMEa,QMEb,b,k: " + v);
         o.complexVariances.push_back({parts[0], parts[1], parts[2]});
       }},
      {"--contrast", "FONTE:c1,c2,...",
       "--contrast FONTE:c1,c2,...\n"
       "                   os coeficientes de um contraste da fonte (com --test\n"
       "                   FONTE:contrasts), um por nível na ordem dos níveis, com \".\" como\n"
       "                   separador decimal. Repetida para os contrastes seguintes, na\n"
       "                   ordem; num desdobramento, valem para cada combinação.\n",
       [](Options& o, const std::string& v) {
         // The cut is at the last colon, as a list of coefficients has none: "trat:1,-1,0" gives
         // the source "trat" and the list "1,-1,0". A colon in first place would leave the source
         // empty and is refused.
         const std::size_t colon = v.rfind(':');
         if (colon == std::string::npos || colon == 0)
           throw FlagError("--contrast espera FONTE:c1,c2,...: " + v);
         o.contrasts.emplace_back(v.substr(0, colon), v.substr(colon + 1));
       }},
      {"--regression", "FONTE:TERMO[,TERMO...]",
       "--regression FONTE:TERMO[,TERMO...]\n"
       "                   os termos (1 a 10) da regressão nos níveis da fonte (com --test\n"
       "                   FONTE:regression): o código 1..24 ou o nome, como X, X^2, X^3,\n"
       "                   X^0.5, 1/X, Log10(X), Ln(X), Exp(X); entram na ordem dos códigos.\n",
       [](Options& o, const std::string& v) {
         // Cut at the last colon, as for --contrast. The terms stay as text here; unknown and
         // repeated ones are refused in Run.
         const std::size_t colon = v.rfind(':');
         if (colon == std::string::npos || colon == 0)
           throw FlagError("--regression espera FONTE:TERMO[,TERMO...]: " + v);
         o.regressions.emplace_back(v.substr(0, colon), v.substr(colon + 1));
       }},
      {"--control", "FONTE:NÍVEL",
       "--control FONTE:NÍVEL\n"
       "                   o nível controle do teste de Dunnett da fonte (com --test\n"
       "                   FONTE:dunnett); sem ele, o primeiro nível. Num desdobramento,\n"
       "                   um nível do fator desdobrado.\n",
       [](Options& o, const std::string& v) {
         // Here the cut is at the first colon, unlike --contrast, because a level is data from the
         // table and may hold a colon itself: "hora:08:30" gives the source "hora" and the level
         // "08:30". An empty source or an empty level is refused.
         const std::size_t colon = v.find(':');
         if (colon == std::string::npos || colon == 0 || colon + 1 == v.size())
           throw FlagError("--control espera FONTE:NÍVEL: " + v);
         o.controls.emplace_back(v.substr(0, colon), v.substr(colon + 1));
       }},
      {"--assumptions", "FONTE",
       "--assumptions FONTE\n"
       "                   pressupostos do modelo: Shapiro-Wilk dos resíduos, Bartlett e\n"
       "                   Levene (Brown-Forsythe, medianas) entre os níveis de FONTE e os\n"
       "                   registros de resíduo estudentizado além de ±3. Repetida para\n"
       "                   comparar as variâncias entre os níveis de outras fontes.\n",
       Append(&Options::assumptions)},
      {"--boxcox", "",
       "--boxcox           perfil de Box-Cox de cada variável resposta no modelo: o lambda\n"
       "                   de máxima verossimilhança, o seu intervalo de 95 % e a potência\n"
       "                   usual sugerida.\n",
       Switch(&Options::boxCox)},
      {"--letters", "ESTILO",
       "--letters ESTILO   rótulos dos grupos nas tabelas de médias: numbered (a1, a2...,\n"
       "                   o padrão), conventional (a, b, c..., \"a\" para a maior média,\n"
       "                   com a nota \"Médias seguidas pela mesma letra...\") ou\n"
       "                   conventional-lowest (\"a\" para a menor média).\n",
       [](Options& o, const std::string& v) {
         if (v == "numbered") {
           o.letters = LetterStyle::kNumbered;
         } else if (v == "conventional") {
           o.letters = LetterStyle::kHighestFirst;
         } else if (v == "conventional-lowest") {
           o.letters = LetterStyle::kLowestFirst;
         } else {
           throw FlagError("--letters espera numbered, conventional ou conventional-lowest: " + v);
         }
       }},
      {"--adjusted-means", "",
       "--adjusted-means   os testes de Tukey, Bonferroni, LSD e Scheffé comparam as médias\n"
       "                   ajustadas (de mínimos quadrados) de cada nível, cada par com o\n"
       "                   erro padrão da sua diferença (Tukey-Kramer); para dados\n"
       "                   desbalanceados e parcelas perdidas. Os demais testes comparam as\n"
       "                   médias observadas e dizem isso.\n",
       Switch(&Options::adjustedMeans)},
      {"--covariate", "NOME",
       "--covariate NOME   análise de covariância com o campo numérico NOME (um só): cada\n"
       "                   linha da ANAVA ajustada para a covariável, o teste da regressão\n"
       "                   sobre ela (linha NOME), o coeficiente b e as médias ajustadas\n"
       "                   para a média da covariável, comparadas por Tukey, Bonferroni,\n"
       "                   LSD ou Scheffé. O modelo não pode ter linhas de erro próprias.\n",
       [](Options& o, const std::string& v) {
         if (v.empty()) throw FlagError("--covariate espera o nome de um campo");
         o.covariate = v;
       }},
      {"--experiment", "CAMPO",
       "--experiment CAMPO análise conjunta de um grupo de experimentos (locais, anos), um\n"
       "                   por nível de CAMPO: a ANAVA de cada experimento, a razão entre o\n"
       "                   maior e o menor QM do resíduo (aviso acima de 7) e a análise\n"
       "                   conjunta: CAMPO, as linhas de --within dentro de cada\n"
       "                   experimento, as demais linhas e a interação de cada uma com\n"
       "                   CAMPO; uma linha cuja interação é significativa (5%) é testada\n"
       "                   contra ela, também nos testes de médias.\n",
       [](Options& o, const std::string& v) {
         // An empty name is refused because Run reads an empty experiment as "no joint analysis",
         // and the flag would otherwise be ignored in silence.
         if (v.empty()) throw FlagError("--experiment espera o nome de um campo");
         o.experiment = v;
       }},
      {"--within", "FONTE",
       "--within FONTE     uma linha do modelo (um fator, como os blocos) que fica dentro\n"
       "                   de cada experimento; repetida para outras.\n",
       Append(&Options::within)},
      {"--tables", "ARQUIVO",
       "--tables ARQUIVO   grava também as tabelas do resultado para a publicação: a\n"
       "                   ANAVA de cada variável (com CV, média e observações) e a tabela\n"
       "                   de médias de cada teste (grupos, n, DMS ou valor crítico, erro\n"
       "                   usado). .xlsx ou .ods (uma planilha por tabela), .csv (todas num\n"
       "                   arquivo) ou .html (para colar num editor de texto), com o\n"
       "                   separador decimal de --decimal-separator.\n",
       [](Options& o, const std::string& v) { o.tables = v; }},
      {"--chart", "TIPO[:FONTE]:ARQUIVO",
       "--chart TIPO[:FONTE]:ARQUIVO\n"
       "                   grava um gráfico da análise em ARQUIVO, PNG (300 dpi), SVG ou\n"
       "                   PDF pela extensão, 16 x 10 cm, com o separador decimal de\n"
       "                   --decimal-separator. TIPO:\n"
       "                     means:FONTE        médias com erro padrão e grupos do teste\n"
       "                                        da fonte (de cada combinação, se a fonte\n"
       "                                        só foi desdobrada);\n"
       "                     interaction:A*B    médias das combinações de dois fatores;\n"
       "                     box:FONTE          caixas da resposta por nível de um fator;\n"
       "                     regression:FONTE   curva da regressão nos níveis e médias;\n"
       "                     residuals          resíduos contra valores ajustados;\n"
       "                     qq                 gráfico normal dos resíduos.\n"
       "                   Com mais de uma variável ou transformação, ARQUIVO-2,\n"
       "                   ARQUIVO-3... para as seguintes. Repetida para outros gráficos.\n",
       [](Options& o, const std::string& v) {
         // Without a colon, substr takes the whole text as the kind. So a bare "qq" is a known
         // kind, and the separate test for a missing colon below is what refuses it for having no
         // file.
         const std::size_t colon = v.find(':');
         const auto kind = publication::ChartKindOfName(v.substr(0, colon));
         if (!kind || colon == std::string::npos) {
           throw FlagError(
               "--chart espera TIPO[:FONTE]:ARQUIVO, TIPO means, interaction, box, "
               "regression, residuals ou qq: " +
               v);
         }
         ChartOption c;
         c.kind = *kind;
         std::string rest = v.substr(colon + 1);
         // Only kinds that need a source take a second field: "means:trat:fig.png" gives the
         // source "trat" and the file "fig.png", while for "qq:fig.png" all that follows the first
         // colon is the file. Later colons stay in the file's name, so a path with a drive letter
         // survives.
         if (publication::ChartNeedsSource(*kind)) {
           const std::size_t next = rest.find(':');
           if (next == std::string::npos || next == 0) {
             throw FlagError("--chart " + std::string(publication::ChartKindName(*kind)) +
                             " espera a fonte: " + v);
           }
           c.source = rest.substr(0, next);
           rest = rest.substr(next + 1);
         }
         // The extension is checked while the flags are read, so that a format that cannot be
         // written is refused before the table is loaded and the analysis run.
         if (!charts::FormatOfPath(rest)) {
           throw FlagError("--chart espera um arquivo .png, .svg ou .pdf: " + v);
         }
         c.path = rest;
         o.charts.push_back(std::move(c));
       }},
      {"--chart-dpi", "N",
       "--chart-dpi N      resolução dos gráficos PNG, de 72 a 1200 pontos por polegada\n"
       "                   (300).\n",
       [](Options& o, const std::string& v) {
         const auto n = ParseWholeNumber(v);
         // Both limits are included: 72 and 1200 are accepted, 71 and 1201 are refused. The null
         // test comes first, as the comparisons dereference the value.
         if (!n || *n < 72 || *n > 1200) throw FlagError("--chart-dpi espera de 72 a 1200: " + v);
         o.chartDpi = static_cast<double>(*n);
       }},
      SheetFlag<Options>(),
      {"--decimal-separator", "C",
       "--decimal-separator C  separador decimal dos números por extenso\n"
       "                       (padrão: o do idioma do sistema, LC_ALL, LC_NUMERIC ou LANG).\n",
       [](Options& o, const std::string& v) { o.decimalSeparator = ReadSeparatorFlag(v); }},
      {"--timing", "",
       "--timing           escreve na saída de erro os tempos de leitura e de análise.\n\n",
       Switch(&Options::timing)},
  }};
  return table;
}

// Each chart asked for, of every analysed pair (the second pair's file numbered -2...).
// A chart the result cannot give is said on standard error and fails the run.
bool WriteCharts(const Options& o, const AnovaRequest& request, const AnovaResult& result,
                 const Table& table, const WorkingData& data) {
  // With a group of experiments the analysis may have run on another model than the one typed.
  // Sources must be looked up in the model the result belongs to, or a line number would point to
  // a different line.
  const AnovaRequest& model = result.analysedModel ? *result.analysedModel : request;
  charts::Page page;
  page.decimalSeparator = o.decimalSeparator;
  page.dpi = o.chartDpi;
  bool written = true;
  // Made once, outside the loops, so the charts share it and the coded data it is given by
  // pointer.
  publication::AnalysisCharts made(model, result, table, o.decimalSeparator, &data);
  for (const ChartOption& c : o.charts) {
    const publication::ChartChoice choice{c.kind,
                                          c.source.empty() ? 0 : SourceLine(model, c.source)};
    // Each analysed variable or transformation has its own entry in result.tables. With "fig.png"
    // and three entries the files are "fig.png", "fig-2.png" and "fig-3.png", since NumberedPath
    // counts from 1 and i from 0.
    for (std::size_t i = 0; i < result.tables.size(); ++i) {
      const std::string path = charts::NumberedPath(c.path, static_cast<int>(i) + 1);
      // Set beforehand for the case where the source is unknown and Make is not called. Otherwise
      // Make and WriteChart receive the same string for their own reasons.
      std::string reason = "fonte de variação desconhecida: " + c.source;
      const auto chart =
          choice.line == 0 && !c.source.empty() ? std::nullopt : made.Make(choice, i, reason);
      // A failure does not stop the loops: the remaining charts are still tried, each failed file
      // has its own message, and the function returns false at the end.
      if (chart && charts::WriteChart(path, *chart, page, reason)) continue;
      std::cerr << "ondrel-batch anova: gráfico não gravado em " << path << ": " << reason << "\n";
      written = false;
    }
  }
  return written;
}

// Reads the flags, then asks for the three that have no default. An empty value counts as missing,
// so --table with an empty name gets the same message as no --table. Only the first problem is
// reported.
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
  if (o.models.empty()) {
    error = "falta --model";
    return std::nullopt;
  }
  if (o.responses.empty()) {
    error = "falta --response";
    return std::nullopt;
  }
  return o;
}

// Loads the table, builds the request option by option, runs the engine and then writes the extra
// files. The order of the steps counts: sources are found only after the model is checked, and
// contrasts, terms, controls and complex variances attach to options that the --test loop must
// have stored. A wrong option returns kBadUsage before the analysis starts; a table or model that
// cannot be used returns kRefused.
Outcome Run(const std::vector<std::string>& args) {
  std::string error;
  const auto parsed = Parse(args, error);
  if (!parsed) return Usage(error);
  const Options& o = *parsed;

  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::string> readerNotes;
  std::optional<Table> loaded = LoadAnalysisTable(o.table, readerNotes, o.sheet);
  if (!loaded) return kRefused;
  Table table = std::move(*loaded);
  BatchPrompter prompter;
  Report report;

  // The model.
  std::optional<std::vector<ModelSource>> sources = CheckModel(o.models, table, prompter);
  if (!sources) return kRefused;
  AnovaRequest request;
  request.fileName = o.table;
  request.sources = std::move(*sources);
  report.Append(AnalysedFileHeader(request.fileName));
  report.Append(ReaderNotesReportText(readerNotes));

  // The options of the sources.
  if (o.kRatio) {
    // The point is tried first and the chosen separator second, so with a decimal comma both
    // "100.5" and "100,5" can be read.
    const auto k = ReadKWaller(*o.kRatio, '.');
    const auto kl = k ? k : ReadKWaller(*o.kRatio, o.decimalSeparator);
    if (!kl) return Usage(kKWallerErrorMessage);
    request.kRatio = *kl;
  }
  for (const auto& t : o.tests) {
    const int j = SourceLine(request, t.source);
    if (j == 0) return Usage("fonte de variação desconhecida: " + t.source);
    const auto code = TestCodeOfName(t.test);
    if (!code) return Usage("teste desconhecido: " + t.test);
    // Reserves the next option of the source. Slot 0 means that none can be opened, and the
    // message then says why.
    const SlotStart start = BeginSlot(request, j);
    if (start.slot == 0) return Usage(start.message + " (" + t.source + ")");
    Extended alpha = 0.05L;
    if (!t.alpha.empty()) {
      const AlphaReading r = ReadAlpha(t.alpha);
      alpha = r.value;
      // A corrected level does not stop the run: the warning is shown and the test goes on with
      // the corrected value already stored in alpha.
      if (r.corrected) prompter.Warning(kAlphaCorrectedMessage);
    }
    int split = 0;
    const SourceKind kind = request.Source(j).kind;
    // Only interactions and nested sources have factors to split by; for other kinds split stays
    // 0.
    if (kind == SourceKind::kInteraction || kind == SourceKind::kNested) {
      const auto& factors = request.Source(j).distinctNames;
      for (std::size_t f = 0; f < factors.size(); ++f) {
        if (factors[f] == t.split) split = static_cast<int>(f) + 1;
      }
      const auto n = WholeNumber(t.split);
      // A position counts only when no name has matched. For A*B, "B" and "2" both give 2; if the
      // second factor were itself named "1", the text "1" would still give 2, because the name
      // wins.
      if (split == 0 && n && *n >= 1 && static_cast<std::size_t>(*n) <= factors.size()) split = *n;
    }
    const std::string refusal = StoreSlot(request, j, start.slot, *code, alpha, split);
    if (!refusal.empty()) return Usage(refusal + " (" + t.source + ")");
  }
  for (const auto& cv : o.complexVariances) {
    const int j = SourceLine(request, cv.source);
    const auto k = WholeNumber(cv.slot);
    if (j == 0) return Usage("fonte de variação desconhecida: " + cv.source);
    // The bound is the number of options already stored for this source, which is why this loop
    // follows the one for --test. The option's number is checked only after j is known not to be
    // 0.
    if (!k || *k < 1 || *k > static_cast<int>(request.Source(j).options.size())) {
      return Usage("opção inexistente da fonte " + cv.source + ": " + cv.slot);
    }
    if (!AsksComplexVariance(request, j)) {
      return Usage(
          "variância complexa só em interações e fontes aninhadas de modelos com "
          "linhas erro=: " +
          cv.source);
    }
    const auto values = SplitAt(cv.values, ',');
    // The order is QMEa, QMEb, b, k. Given "1,2,3,4", the error is [first + 3 * second]/4, so mean
    // squares of 20 and 12 give (20 + 36)/4 = 14. As the comma separates the fields, it cannot
    // also be the decimal mark.
    if (values.size() != 4) return Usage("--complex-variance espera QMEa,QMEb,b,k: " + cv.values);
    const auto variance =
        ValidateComplexVariance(values[0], values[1], values[2], values[3], request.ErrorCount());
    if (!variance) return Usage(kComplexVarianceErrorMessage);
    StoreComplexVariance(request, j, *k, *variance);
  }
  // The options of line j running the test.
  auto optionsOf = [&request](int j, TestCode code) {
    std::vector<SourceOption*> options;
    for (auto& option : request.Source(j).options) {
      if (option.test == code) options.push_back(&option);
    }
    return options;
  };
  for (const auto& [source, list] : o.contrasts) {
    const int j = SourceLine(request, source);
    if (j == 0) return Usage("fonte de variação desconhecida: " + source);
    const auto options = optionsOf(j, kContrasts);
    if (options.empty()) return Usage("--contrast sem --test " + source + ":contrasts");
    // Every run of the procedure on the line is answered with the same lists.
    for (SourceOption* option : options) {
      // The first --contrast for an option creates its set of lists, and later ones append to it,
      // so the contrasts keep the order of the command line. Coefficients are stored as text:
      // "1,-1,0" becomes "1", "-1" and "0".
      if (!option->contrasts) option->contrasts.emplace();
      option->contrasts->push_back(SplitAt(list, ','));
    }
  }
  for (const auto& [source, list] : o.regressions) {
    const int j = SourceLine(request, source);
    if (j == 0) return Usage("fonte de variação desconhecida: " + source);
    std::vector<int> codes;
    for (const auto& term : SplitAt(list, ',')) {
      const auto code = comparisons::TermOfText(term);
      if (!code) return Usage("termo de regressão desconhecido: " + term);
      // Repetition is judged by code and not by text, so a term given once by name and once by its
      // number is caught as well.
      if (std::find(codes.begin(), codes.end(), *code) != codes.end()) {
        return Usage("termo de regressão repetido: " + term);
      }
      codes.push_back(*code);
    }
    const auto options = optionsOf(j, kRegression);
    if (options.empty()) return Usage("--regression sem --test " + source + ":regression");
    for (SourceOption* option : options) {
      if (!comparisons::StoreRegressionModel(*option, codes)) {
        return Usage(std::string(comparisons::kRegressionModelSizeMessage) + " (" + source + ")");
      }
    }
  }
  for (const auto& [source, level] : o.controls) {
    const int j = SourceLine(request, source);
    if (j == 0) return Usage("fonte de variação desconhecida: " + source);
    const auto options = optionsOf(j, kDunnett);
    if (options.empty()) return Usage("--control sem --test " + source + ":dunnett");
    // A plain assignment: with --control repeated for one source, the last level stands. The level
    // is kept as typed, and is not compared with the table here.
    for (SourceOption* option : options) option->control = level;
  }
  // A group of experiments is analysed with a combined model (local*cultivar...),
  // whose lines are known only once the analysis has run.
  for (const ChartOption& c : o.charts) {
    // With --experiment an unknown source gets past this point and is reported by WriteCharts,
    // after the analysis. The run then ends as refused, not as bad usage, and the report is still
    // returned.
    if (o.experiment.empty() && !c.source.empty() && SourceLine(request, c.source) == 0) {
      return Usage("--chart: fonte de variação desconhecida: " + c.source);
    }
  }
  for (const auto& source : o.assumptions) {
    const int j = SourceLine(request, source);
    if (j == 0) return Usage("fonte de variação desconhecida: " + source);
    AskAssumptions(request, j);
  }
  request.boxCox = o.boxCox;
  request.letters = o.letters;
  request.adjustedMeans = o.adjustedMeans;
  request.covariate = o.covariate;
  request.experiment = o.experiment;
  if (!o.within.empty() && o.experiment.empty()) return Usage("--within sem --experiment");
  for (const std::string& line : o.within) {
    const int j = SourceLine(request, line);
    if (j == 0) return Usage("--within: fonte de variação desconhecida: " + line);
    // The request holds the line's number and not the text typed, so it has to be resolved against
    // this same model.
    request.withinExperiment.push_back(j);
  }
  // Has to follow the --regression loop, as it looks for regression tests that were left without
  // terms. It catches --test FONTE:regression given alone, the reverse of the check made in that
  // loop.
  for (int j = 1; j < request.SourceCount(); ++j) {
    for (const SourceOption* option : optionsOf(j, kRegression)) {
      if (comparisons::RegressionModelOf(*option).empty()) {
        return Usage("falta --regression " + request.Source(j).line + ":TERMO[,TERMO...]");
      }
    }
  }

  // The responses and their transformations.
  for (const auto& r : o.responses) {
    const auto colon = r.find(':');
    // With no colon, find returns npos and substr then takes the whole text as the name, so the
    // plain form and the one with transformations share this line.
    const std::string name = r.substr(0, colon);
    const long c = table.FindColumn(name);
    if (c < 0) return Usage("variável inexistente: " + name);
    const std::string refusal =
        ChooseResponse(request, name, table.IsText(static_cast<std::size_t>(c)));
    if (!refusal.empty()) return Usage(refusal + " (" + name + ")");
    if (colon == std::string::npos) continue;
    // The response just chosen is the last in the list, so the size of the list is its number
    // counting from 1, which is how the transformation calls below address it.
    const int v = static_cast<int>(request.responses.size());
    for (const auto& t : SplitAt(r.substr(colon + 1), ',')) {
      const auto n = WholeNumber(t);
      // The range test comes before the narrowing to 8 bits further down, so an oversized number
      // is refused instead of wrapping round to a valid code. "prod:4,5" stores two
      // transformations, in that order.
      if (!n || *n < 1 || *n > kLastTransform) {
        return Usage("transformação inválida (1 a " + std::to_string(kLastTransform) + "): " + t);
      }
      std::string message;
      const int slot = BeginTransformSlot(request, v, &message);
      if (slot == 0) return Usage(message + " (" + name + ")");
      StoreTransformSlot(request, v, slot, static_cast<std::uint8_t>(*n));
    }
  }

  // Kept beyond the run: the charts code the factors once with it.
  const WorkingData data(table);
  AnovaRunOptions run;
  run.decimalSeparator = o.decimalSeparator;
  run.data = &data;
  comparisons::ComparisonRunner runner;
  // Taken just before the engine starts, so the reading time also covers the model check, the
  // handling of the options and the coding of the table.
  const auto t1 = std::chrono::steady_clock::now();
  const AnovaResult result = RunAnova(request, table, report, prompter, &runner, run);
  bool tablesWritten = true;
  // A refused analysis writes no tables. When writing fails, the error is noted and the run goes
  // on, so the charts and the report are not lost with the tables.
  if (!o.tables.empty() && !result.refused) {
    try {
      publication::WriteResultTables(
          publication::AnovaResultTables(request, result, o.decimalSeparator), o.tables,
          o.decimalSeparator);
    } catch (const SpreadsheetError& e) {
      std::cerr << "ondrel-batch anova: tabelas não gravadas em " << o.tables << ": " << e.what()
                << "\n";
      tablesWritten = false;
    }
  }
  // A refusal counts as written, which skips WriteCharts and its messages; the exit state is
  // already decided by result.refused. With no chart asked for, WriteCharts returns true as its
  // loop is empty.
  const bool chartsWritten = result.refused || WriteCharts(o, request, result, table, data);
  if (o.timing) {
    // Measured after the tables and charts, so the second time includes writing those files. The
    // figures go to standard error and leave the report on standard output unchanged.
    const auto t2 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "registros: %zu\nleitura: %.3f s\nanálise e relatório: %.3f s\n",
                 table.RecordCount(), std::chrono::duration<double>(t1 - t0).count(),
                 std::chrono::duration<double>(t2 - t1).count());
  }
  // Any single cause is enough for kRefused, yet the report goes out with either state. A run with
  // two responses, one of them refused, thus still delivers the analysis of the other and ends as
  // refused.
  Outcome outcome{result.refused || result.refusedResponses > 0 || prompter.Refused() ||
                          !tablesWritten || !chartsWritten
                      ? kRefused
                      : kDone,
                  report.Text()};
  outcome.json["input"] = {{"table", o.table}, {"records", table.RecordCount()}};
  // The JSON is filled in for refused analyses too, so code that reads it should look at the exit
  // state as well.
  outcome.json["result"] = publication::AnovaResultJson(request, result);
  return outcome;
}

}  // namespace

// Joins what the rest of the program needs to offer this analysis: the name, a short description,
// the full help and the function to run. Help and docs both come from Flags(), so they cannot list
// different flags from the ones Parse reads.
Command AnovaCommand() {
  return {"anova",
          "análise de variância (Anava) de uma tabela",
          std::string(kUsage) + kAbout + Flags().Help() + kClosing,
          Flags().Docs(),
          {},
          Run};
}

}  // namespace ondrel::cli
