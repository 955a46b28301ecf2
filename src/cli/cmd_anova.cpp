// ondrel-batch anova: the analysis of variance without a window. The options fill
// the same store the dialogs fill, through the same rules (model checks, option
// slots, response choice, transformations), and the engine writes the same report.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "anova/anova_engine.h"
#include "anova/anova_store.h"
#include "anova/model_dialog_logic.h"
#include "anova/model_language.h"
#include "anova/response_choice.h"
#include "anova/source_options.h"
#include "cli/command_registry.h"
#include "comparisons/comparison_runner.h"
#include "comparisons/contrast_entries.h"
#include "comparisons/contrast_input.h"
#include "comparisons/regression_terms.h"
#include "core/locale_separator.h"
#include "core/prompter.h"
#include "core/random_source.h"
#include "core/report.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

using namespace ondrel::anova;

constexpr const char* kUsage =
    "Uso: ondrel-batch anova --table ARQUIVO --model LINHA [--model LINHA]...\n"
    "       --response NOME[:T[,T...]] [--response ...]\n"
    "       [--test FONTE:TESTE[:ALFA[:DESDOBRAR]]]... [--k-ratio K]\n"
    "       [--complex-variance FONTE:OPÇÃO:QMEa,QMEb,b,k]\n"
    "       [--contrast FONTE:c1,c2,...]... [--regression FONTE:TERMO[,TERMO...]]\n"
    "       [--decimal-separator C] [--seed N] [--timing]\n";

constexpr const char* kHelp =
    "\n"
    "Análise de variância (Anava) da tabela ARQUIVO (.fdt, .csv, ...).\n\n"
    "--model LINHA      uma linha do modelo, como digitada no diálogo: um fator (trat),\n"
    "                   uma interação (A*B), um fator aninhado (B(A)) ou uma linha de\n"
    "                   erro (erro=bloco*A). A linha \"Fim\" (o resíduo) é acrescentada.\n"
    "--response NOME:T  variável resposta, com até 5 transformações T separadas por\n"
    "                   vírgula: 1 raiz quadrada, 2 raiz de Y+0.5, 3 raiz de Y+1,\n"
    "                   4 log10, 5 ln. A variável é analisada sem transformação e depois\n"
    "                   com cada transformação, na ordem dada.\n"
    "--test FONTE:TESTE[:ALFA[:DESDOBRAR]]\n"
    "                   uma opção da fonte FONTE (o texto da linha ou o seu número):\n"
    "                   none, tukey, snk, bonferroni, lsd, scott-knott, contrasts,\n"
    "                   regression, waller-duncan; ALFA, o nível de significância\n"
    "                   (0.05); DESDOBRAR, o fator a desdobrar de uma interação ou\n"
    "                   fonte aninhada (nome ou posição). Até 7 opções por fonte, na\n"
    "                   ordem dada.\n"
    "--k-ratio K        razão K do teste de Waller-Duncan (100), maior que 1.\n"
    "--complex-variance FONTE:OPÇÃO:QMEa,QMEb,b,k\n"
    "                   a opção OPÇÃO (1..7) da fonte usa como erro a variância complexa\n"
    "                   [QMEa + b*QMEb]/k, QMEa e QMEb dados pela ordem da linha de erro.\n"
    "--contrast FONTE:c1,c2,...\n"
    "                   os coeficientes de um contraste da fonte (com --test\n"
    "                   FONTE:contrasts), um por nível na ordem dos níveis, com \".\" como\n"
    "                   separador decimal. Repetida para os contrastes seguintes, na\n"
    "                   ordem; num desdobramento, valem para cada combinação.\n"
    "--regression FONTE:TERMO[,TERMO...]\n"
    "                   os termos (1 a 10) da regressão nos níveis da fonte (com --test\n"
    "                   FONTE:regression): o código 1..24 ou o nome, como X, X^2, X^3,\n"
    "                   X^0.5, 1/X, Log10(X), Ln(X), Exp(X); entram na ordem dos códigos.\n"
    "--decimal-separator C  separador decimal dos números por extenso\n"
    "                       (padrão: o do idioma do sistema, LC_ALL, LC_NUMERIC ou LANG).\n"
    "--seed N           semente do gerador aleatório.\n"
    "--timing           escreve na saída de erro os tempos de leitura e de análise.\n\n"
    "O relatório vai para a saída padrão, começando por \"Arquivo analisado:\";\n"
    "as mensagens, para a saída de erro. Estado de saída: 0 concluído, 1 análise\n"
    "recusada (também quando uma variável resposta não tem valores ou uma lista de\n"
    "--contrast tem erros), 2 uso incorreto.\n";

// Messages go to standard error, with their line breaks; questions are answered
// Yes/OK, input boxes with their initial text, the contrast dialog from --contrast.
class BatchPrompter : public Prompter, public comparisons::ContrastScript {
 public:
  void Warning(const std::string& text) override {
    // A contrast list the dialog would have sent back for correction: in a batch
    // run there is no one to correct it, and the run must not end as done.
    if (text == comparisons::kContrastErrorsMessage ||
        text == comparisons::kContrastFinishErrorMessage)
      refused_ = true;
    Show(text);
  }
  bool Refused() const { return refused_; }
  void Information(const std::string& text) override { Show(text); }
  void Error(const std::string& text) override { Show(text); }
  bool YesNo(const std::string&) override { return true; }
  Answer YesNoCancel(const std::string&) override { return Answer::Yes; }
  bool OkCancel(const std::string&) override { return true; }
  std::optional<std::string> InputText(const std::string&, const std::string&,
                                       const std::string& initial) override {
    return initial;
  }

 private:
  bool refused_ = false;
  static void Show(std::string text) {
    for (char& c : text) {
      if (c == '\r') c = '\n';
    }
    std::cerr << text << "\n";
  }
};

struct TestOption {
  std::string source;
  std::string test;
  std::string alpha;
  std::string split;
};

struct ComplexOption {
  std::string source;
  std::string slot;
  std::string values;
};

struct Options {
  std::string table;
  std::vector<std::string> models;
  std::vector<std::string> responses;
  std::vector<TestOption> tests;
  std::vector<ComplexOption> complexVariances;
  std::vector<std::pair<std::string, std::string>> contrasts;    // source, coefficients
  std::vector<std::pair<std::string, std::string>> regressions;  // source, terms
  std::optional<std::string> kRatio;
  char decimalSeparator = DefaultDecimalSeparator();
  std::optional<unsigned long long> seed;
  bool timing = false;
};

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

int Usage(const std::string& message) {
  std::cerr << "ondrel-batch anova: " << message << "\n" << kUsage;
  return kBadUsage;
}

std::optional<int> WholeNumber(const std::string& s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoi(s);
}

// The model line a SOURCE names: its exact text, else its number.
int SourceLine(const AnovaStore& store, const std::string& source) {
  for (int j = 1; j < store.nfv; ++j) {
    if (store.Line(j) == source) return j;
  }
  const auto n = WholeNumber(source);
  if (n && *n >= 1 && *n < store.nfv) return *n;
  return 0;
}

std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = "falta o valor de " + a;
        return std::nullopt;
      }
      return args[++i];
    };
    std::optional<std::string> v;
    if (a == "--table") {
      if (!(v = value())) return std::nullopt;
      o.table = *v;
    } else if (a == "--model") {
      if (!(v = value())) return std::nullopt;
      o.models.push_back(*v);
    } else if (a == "--response") {
      if (!(v = value())) return std::nullopt;
      o.responses.push_back(*v);
    } else if (a == "--test") {
      if (!(v = value())) return std::nullopt;
      // The source may itself hold no ":"; the last fields are the test's.
      const auto parts = SplitAt(*v, ':');
      if (parts.size() < 2 || parts.size() > 4) {
        error = "--test espera FONTE:TESTE[:ALFA[:DESDOBRAR]]: " + *v;
        return std::nullopt;
      }
      TestOption t;
      t.source = parts[0];
      t.test = parts[1];
      if (parts.size() > 2) t.alpha = parts[2];
      if (parts.size() > 3) t.split = parts[3];
      o.tests.push_back(t);
    } else if (a == "--k-ratio") {
      if (!(v = value())) return std::nullopt;
      o.kRatio = *v;
    } else if (a == "--complex-variance") {
      if (!(v = value())) return std::nullopt;
      const auto parts = SplitAt(*v, ':');
      if (parts.size() != 3) {
        error = "--complex-variance espera FONTE:OPÇÃO:QMEa,QMEb,b,k: " + *v;
        return std::nullopt;
      }
      o.complexVariances.push_back({parts[0], parts[1], parts[2]});
    } else if (a == "--contrast" || a == "--regression") {
      if (!(v = value())) return std::nullopt;
      const std::size_t colon = v->rfind(':');
      if (colon == std::string::npos || colon == 0) {
        error = a + " espera FONTE:" + (a == "--contrast" ? "c1,c2,..." : "TERMO[,TERMO...]") +
                ": " + *v;
        return std::nullopt;
      }
      (a == "--contrast" ? o.contrasts : o.regressions)
          .emplace_back(v->substr(0, colon), v->substr(colon + 1));
    } else if (a == "--decimal-separator") {
      if (!(v = value())) return std::nullopt;
      if (v->size() != 1) {
        error = "--decimal-separator espera um caractere";
        return std::nullopt;
      }
      o.decimalSeparator = (*v)[0];
    } else if (a == "--timing") {
      o.timing = true;
    } else if (a == "--seed") {
      if (!(v = value())) return std::nullopt;
      try {
        std::size_t used = 0;
        o.seed = std::stoull(*v, &used);
        if (used != v->size()) throw std::invalid_argument(*v);
      } catch (const std::exception&) {
        error = "--seed espera um número inteiro: " + *v;
        return std::nullopt;
      }
    } else {
      error = "opção desconhecida: " + a;
      return std::nullopt;
    }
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

int Run(const std::vector<std::string>& args) {
  std::string error;
  const auto parsed = Parse(args, error);
  if (!parsed) return Usage(error);
  const Options& o = *parsed;

  const auto t0 = std::chrono::steady_clock::now();
  Table table;
  try {
    std::string message;
    table = LoadTableFile(o.table, &message);
  } catch (const TableFileError& e) {
    std::cerr << "Erro ao carregar: " << e.what() << "\n";
    return kRefused;
  }
  RandomSource random;
  if (o.seed) random.Seed(*o.seed);

  BatchPrompter prompter;
  Report report;
  AnovaStore store;

  // The model dialog.
  OpenModelDialog(store);
  for (std::size_t c = 0; c < table.ColumnCount(); ++c)
    store.ListBox_Variaveis.push_back(table.Name(c));
  store.FCurrentFileName = o.table;
  for (const auto& line : o.models) AddModelLine(store, line);
  // A model that does not close (a name that is no field of the table) is refused.
  if (!FinishModel(store, true, prompter, report) || store.tem_erro) return kRefused;

  // The per-source options.
  OpenSourceOptions(store);
  if (o.kRatio) {
    const auto k = ReadKWaller(*o.kRatio, '.');
    const auto kl = k ? k : ReadKWaller(*o.kRatio, o.decimalSeparator);
    if (!kl) return Usage(kKWallerErrorMessage);
    store.k_waller = *kl;
  }
  for (const auto& t : o.tests) {
    const int j = SourceLine(store, t.source);
    if (j == 0) return Usage("fonte de variação desconhecida: " + t.source);
    const auto code = TestCodeOfName(t.test);
    if (!code) return Usage("teste desconhecido: " + t.test);
    const SlotStart start = BeginSlot(store, j);
    if (start.slot == 0) return Usage(start.message + " (" + t.source + ")");
    OpenSlot(store, j, start.slot);
    Extended alpha = 0.05L;
    if (!t.alpha.empty()) {
      const AlphaReading r = ReadAlpha(t.alpha);
      alpha = r.value;
      if (r.corrected) prompter.Warning(kAlphaCorrectedMessage);
    }
    int split = 0;
    const std::uint8_t kind = KindOfLine(store.Line(j));
    if (kind == kInteractionLine || kind == kNestedLine) {
      const auto factors = SplitFactorList(store, j, nullptr);
      for (std::size_t f = 0; f < factors.size(); ++f) {
        if (factors[f] == t.split) split = static_cast<int>(f) + 1;
      }
      const auto n = WholeNumber(t.split);
      if (split == 0 && n && *n >= 1 && static_cast<std::size_t>(*n) <= factors.size()) split = *n;
    }
    const std::string refusal = StoreSlot(store, j, start.slot, *code, alpha, split);
    if (!refusal.empty()) return Usage(refusal + " (" + t.source + ")");
  }
  for (const auto& cv : o.complexVariances) {
    const int j = SourceLine(store, cv.source);
    const auto k = WholeNumber(cv.slot);
    if (j == 0) return Usage("fonte de variação desconhecida: " + cv.source);
    if (!k || *k < 1 || *k > store.Op_FV[static_cast<std::size_t>(j)][0]) {
      return Usage("opção inexistente da fonte " + cv.source + ": " + cv.slot);
    }
    if (!AsksComplexVariance(store, j)) {
      return Usage(
          "variância complexa só em interações e fontes aninhadas de modelos com "
          "linhas erro=: " +
          cv.source);
    }
    const auto values = SplitAt(cv.values, ',');
    if (values.size() != 4) return Usage("--complex-variance espera QMEa,QMEb,b,k: " + cv.values);
    const auto option =
        ValidateComplexVariance(values[0], values[1], values[2], values[3], store.num_erros);
    if (!option) return Usage(kComplexVarianceErrorMessage);
    StoreComplexVariance(store, j, *k, *option);
  }
  // What the contrast dialog and the regression-model dialog would be told.
  auto slotsOf = [&store](int j, std::uint8_t code) {
    std::vector<int> slots;
    const auto& op = store.Op_FV[static_cast<std::size_t>(j)];
    for (int k = 1; k <= op[0]; ++k) {
      if (op[static_cast<std::size_t>(k)] == code) slots.push_back(k);
    }
    return slots;
  };
  for (const auto& [source, list] : o.contrasts) {
    const int j = SourceLine(store, source);
    if (j == 0) return Usage("fonte de variação desconhecida: " + source);
    if (slotsOf(j, kContrasts).empty()) {
      return Usage("--contrast sem --test " + source + ":contrasts");
    }
    prompter.Add(j, SplitAt(list, ','));
  }
  for (const auto& [source, list] : o.regressions) {
    const int j = SourceLine(store, source);
    if (j == 0) return Usage("fonte de variação desconhecida: " + source);
    std::vector<int> codes;
    for (const auto& term : SplitAt(list, ',')) {
      const auto code = comparisons::TermOfText(term);
      if (!code) return Usage("termo de regressão desconhecido: " + term);
      if (std::find(codes.begin(), codes.end(), *code) != codes.end()) {
        return Usage("termo de regressão repetido: " + term);
      }
      codes.push_back(*code);
    }
    const auto slots = slotsOf(j, kRegression);
    if (slots.empty()) return Usage("--regression sem --test " + source + ":regression");
    for (const int k : slots) {
      if (!comparisons::StoreRegressionModel(store, j, k, codes)) {
        return Usage(std::string(comparisons::kRegressionModelSizeMessage) + " (" + source + ")");
      }
    }
  }
  for (int j = 1; j < store.nfv; ++j) {
    for (const int k : slotsOf(j, kRegression)) {
      if (comparisons::RegressionModelOf(store, j, k).empty()) {
        return Usage("falta --regression " + store.Line(j) + ":TERMO[,TERMO...]");
      }
    }
  }

  // The responses and their transformations.
  OpenResponseChoice(store);
  std::vector<std::vector<std::uint8_t>> transforms;
  for (const auto& r : o.responses) {
    const auto colon = r.find(':');
    const std::string name = r.substr(0, colon);
    const long c = table.FindColumn(name);
    if (c < 0) return Usage("variável inexistente: " + name);
    const std::string refusal =
        ChooseResponse(store, name, table.IsText(static_cast<std::size_t>(c)));
    if (!refusal.empty()) return Usage(refusal + " (" + name + ")");
    std::vector<std::uint8_t> codes;
    if (colon != std::string::npos) {
      for (const auto& t : SplitAt(r.substr(colon + 1), ',')) {
        const auto n = WholeNumber(t);
        if (!n || *n < 1 || *n > 5) return Usage("transformação inválida (1 a 5): " + t);
        codes.push_back(static_cast<std::uint8_t>(*n));
      }
    }
    transforms.push_back(codes);
  }
  if (!FinishResponses(store, prompter) || store.tem_erro) return kRefused;
  OpenTransformations(store);
  for (int v = 1; v <= store.nva; ++v) {
    for (const std::uint8_t code : transforms[static_cast<std::size_t>(v - 1)]) {
      std::string message;
      const int t = BeginTransformSlot(store, v, &message);
      if (t == 0) return Usage(message + " (" + store.Response(v) + ")");
      StoreTransformSlot(store, v, t, code);
    }
  }

  AnovaRunOptions run;
  run.decimalSeparator = o.decimalSeparator;
  comparisons::ComparisonRunner runner;
  const auto t1 = std::chrono::steady_clock::now();
  RunAnova(store, table, report, prompter, &runner, run);
  std::cout << report.Text();
  std::cout.flush();
  if (o.timing) {
    const auto t2 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "registros: %zu\nleitura: %.3f s\nanálise e relatório: %.3f s\n",
                 table.RecordCount(), std::chrono::duration<double>(t1 - t0).count(),
                 std::chrono::duration<double>(t2 - t1).count());
  }
  return store.tem_erro || store.refusedResponses > 0 || prompter.Refused() ? kRefused : kDone;
}

const bool registered = RegisterCommand({
    "anova",
    "análise de variância (Anava) de uma tabela",
    std::string(kUsage) + kHelp,
    Run,
});

}  // namespace
}  // namespace ondrel::cli
