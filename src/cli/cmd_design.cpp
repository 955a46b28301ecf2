// ondrel-batch design: draws the plan of a completely randomised (crd), randomised
// block (rcbd) or lattice experiment with the checks of the design dialogs, writes
// the plan table and prints the field book.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/stderr_prompter.h"
#include "core/prompter.h"
#include "core/random_source.h"
#include "designs/block_plan.h"
#include "designs/design_json.h"
#include "designs/design_request.h"
#include "designs/field_book.h"
#include "designs/lattice_plan.h"
#include "designs/plan_file.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

using namespace ondrel::designs;

// Turns a command line into a drawn experiment plan. Run reads the flags into one Options value,
// refuses incomplete or mixed uses, and passes the rest to RunLattice or RunBlocks. Both put the
// typed text through the dialog checks, show the messages, and only then pick a seed and draw.
// Their plans meet in Finish, which saves the table before it builds the field book and the JSON.
// A malformed command line ends in kBadUsage with the usage text, while values the checks report
// as errors end in kRefused.
constexpr const char* kUsage =
    "Uso: ondrel-batch design crd|rcbd|lattice --out ARQUIVO [--replications R]\n"
    "       [--factor NOME:NÍVEIS]... [--subplot NOME:NÍVEIS]...\n"
    "       [--blocks S --block-size K] [--first-plot N] [--seed N]\n";

constexpr const char* kAbout =
    "\n"
    "Sorteia o plano de um experimento, grava a tabela do plano e escreve o caderno de\n"
    "campo na saída padrão.\n\n"
    "crd                delineamento inteiramente casualizado (DIC).\n"
    "rcbd               delineamento em blocos casualizados (DBC).\n"
    "lattice            látice (quadrado com k = s, retangular com k < s).\n\n";

constexpr const char* kClosing =
    "\n"
    "O plano tem uma linha por parcela: \"Parcelas\", \"Repetições\" (crd) ou \"Blocos\"\n"
    "(rcbd) e um campo por fator com o nível (1, 2, ...); no látice, \"Parcelas\",\n"
    "\"Repetições\", \"Blocos\" e \"Tratamentos\". Avisos e erros vão para a saída de\n"
    "erro. Estado de saída: 0 concluído, 1 plano recusado pelas verificações, 2 uso\n"
    "incorreto.\n";

// Gives back the status after printing, so a caller can refuse and leave in a single return
// statement; the int converts to the Outcome that those callers return.
int Usage(const std::string& message) {
  std::cerr << "ondrel-batch design: " << message << "\n" << kUsage;
  return kBadUsage;
}

// Numbers that the dialog checks read stay as typed text, defaults included, because
// CheckBlockCounts and CheckLatticeFields take strings. The two lattice sizes have no default:
// RunLattice requires both and Run refuses either one for crd and rcbd, so absent must differ from
// given.
struct Options {
  std::string design;
  std::string out;
  std::string replications = "2";
  std::vector<std::string> factors;
  std::vector<std::string> subplots;
  std::optional<std::string> blocks;
  std::optional<std::string> blockSize;
  std::string firstPlot = "1";
  // Optional because 0 is a valid seed and cannot stand for a missing one.
  std::optional<std::uint64_t> seed;
};

const FlagTable<Options>& Flags() {
  static const FlagTable<Options> table{
      {
          {"--out", "ARQUIVO",
           "--out ARQUIVO      onde gravar o plano: .fdt (tabela do Ondrel), .csv ou .txt\n"
           "                   (texto com \";\"), .ods ou .xlsx. Obrigatório.\n",
           Into(&Options::out)},
          {"--replications", "R",
           "--replications R   número de repetições (crd, lattice) ou de blocos (rcbd); 2.\n",
           Into(&Options::replications)},
          {"--factor", "NOME:NÍVEIS",
           "--factor NOME:NÍVEIS\n"
           "                   um fator das parcelas e o seu número de níveis (2 ou mais),\n"
           "                   na ordem; pelo menos um (crd, rcbd). O nome começa por uma\n"
           "                   letra; é gravado em maiúsculas.\n",
           Append(&Options::factors)},
          {"--subplot", "NOME:NÍVEIS",
           "--subplot NOME:NÍVEIS\n"
           "                   um fator das subparcelas (parcelas subdivididas); ao todo, de\n"
           "                   1 a 7 fatores.\n",
           Append(&Options::subplots)},
          {"--blocks", "S",
           "--blocks S         número de blocos por repetição do látice (2 ou mais).\n",
           [](Options& o, const std::string& v) { o.blocks = v; }},
          {"--block-size", "K",
           "--block-size K     tamanho dos blocos do látice (2 ou mais, no máximo S).\n",
           [](Options& o, const std::string& v) { o.blockSize = v; }},
          {"--first-plot", "N",
           "--first-plot N     número da primeira parcela (1; um valor negativo vale 1).\n",
           Into(&Options::firstPlot)},
          {"--seed", "N",
           "--seed N           semente do sorteio (inteiro de 0 a 18446744073709551615); a\n"
           "                   mesma semente dá o mesmo plano. Sem ela, a semente é tirada do\n"
           "                   relógio. A semente usada é impressa no caderno de campo.\n",
           [](Options& o, const std::string& v) {
             // An unreadable number leaves the optional empty, which would look like no --seed at
             // all and draw from the clock, so it has to be refused here.
             o.seed = ReadWholeNumber(v);
             if (!o.seed) throw FlagError("semente inválida: " + v);
           }},
      },
      [](Options& o, const std::string& v) {
        // A design already set means a second positional argument: in "crd rcbd" the first word is
        // taken and the second refused.
        if (!o.design.empty()) throw FlagError("argumento a mais: " + v);
        if (v != "crd" && v != "rcbd" && v != "lattice") {
          throw FlagError("delineamento desconhecido: " + v);
        }
        o.design = v;
      }};
  return table;
}

// Shows the dialog's messages; true when one of them is an error.
bool ShowChecks(const std::vector<CheckMessage>& messages) {
  // The loop does not stop at the first error, so the user sees all the problems at once. Warnings
  // alone leave the result false and the caller goes on to draw.
  bool error = false;
  for (const auto& m : messages) {
    StderrPrompter::Show(m.text);
    error = error || m.error;
  }
  return error;
}

// Splits at the last colon, so the name itself may hold one: A:B:3 gives the name A:B and the
// levels text 3. ConfirmFactor judges both parts. problem is written only when the result is
// empty.
std::optional<FactorSpec> ReadFactor(const std::string& arg, std::string& problem) {
  const auto colon = arg.rfind(':');
  if (colon == std::string::npos) {
    problem = "fator sem número de níveis (NOME:NÍVEIS): " + arg;
    return std::nullopt;
  }
  std::string message;
  auto f = ConfirmFactor(arg.substr(0, colon), arg.substr(colon + 1), message);
  if (!f) {
    // A refusal without a text of its own gets the general wording with the whole argument;
    // otherwise the message is followed by the name alone.
    problem = message.empty() ? "Fator " + arg +
                                    ": o nome não pode ser vazio e o número de níveis deve ser "
                                    "um inteiro maior que 1"
                              : message + ": " + arg.substr(0, colon);
  }
  return f;
}

// A failed write returns kRefused with neither field book nor JSON. Only TableFileError is handled
// here; other exceptions pass to the caller.
Outcome Finish(const DesignPlan& plan, const std::string& out) {
  try {
    SavePlanFile(out, plan);
  } catch (const TableFileError& e) {
    std::cerr << msg::kStructureError << e.what() << "\n";
    return kRefused;
  }
  Outcome outcome{kDone, FieldBook(plan, out)};
  outcome.json["seed"] = plan.seed;
  outcome.json["result"] = DesignPlanJson(plan);
  // Has to follow the assignment of the whole plan, which would otherwise replace the object and
  // drop this entry.
  outcome.json["result"]["file"] = out;
  return outcome;
}

// Both draws take their seed from here as a plain value, so a run seeded from the clock can be
// repeated by giving --seed the number that Finish reports.
std::uint64_t SeedOrClock(const Options& o) {
  if (o.seed) return *o.seed;
  RandomSource clock;  // seeded from the clock
  return DrawSeed(clock);
}

// Counts the factors first and reads them afterwards: two --factor and one --subplot reach
// CheckBlockCounts as the texts 2 and 1. Names and levels are parsed only when the counts pass,
// and CheckFactorSet then judges the factors together.
Outcome RunBlocks(const Options& o) {
  std::vector<CheckMessage> messages;
  const auto counts = CheckBlockCounts(o.replications, std::to_string(o.factors.size()),
                                       std::to_string(o.subplots.size()), o.firstPlot, messages);
  if (ShowChecks(messages)) return kRefused;
  // Without an error message and without counts, the first plot number is what could not be read,
  // so this is reported as wrong usage and not as a refused plan.
  if (!counts) return Usage("número da primeira parcela inválido: " + o.firstPlot);
  BlockDesignRequest request;
  request.layout = o.design == "crd" ? BlockLayout::Completely : BlockLayout::Blocks;
  request.replications = counts->replications;
  request.firstPlot = counts->firstPlot;
  std::string problem;
  for (const auto& a : o.factors) {
    const auto f = ReadFactor(a, problem);
    // The comma operator shows the problem first and then yields kRefused as the value returned.
    if (!f) return StderrPrompter::Show(problem), kRefused;
    request.plotFactors.push_back(*f);
  }
  for (const auto& a : o.subplots) {
    const auto f = ReadFactor(a, problem);
    if (!f) return StderrPrompter::Show(problem), kRefused;
    request.subplotFactors.push_back(*f);
  }
  if (const auto m = CheckFactorSet(request)) {
    StderrPrompter::Show(*m);
    return kRefused;
  }
  return Finish(DrawBlockPlan(request, SeedOrClock(o)), o.out);
}

Outcome RunLattice(const Options& o) {
  if (!o.factors.empty() || !o.subplots.empty()) {
    return Usage("o látice não tem --factor nem --subplot");
  }
  // Must come before the field check, which dereferences both optionals.
  if (!o.blocks || !o.blockSize) return Usage("o látice pede --blocks e --block-size");
  std::vector<CheckMessage> messages;
  const auto request =
      CheckLatticeFields(o.replications, *o.blocks, *o.blockSize, o.firstPlot, messages);
  if (ShowChecks(messages)) return kRefused;
  if (!request) return Usage("número da primeira parcela inválido: " + o.firstPlot);
  StderrPrompter prompter;
  return Finish(DrawLatticePlan(*request, SeedOrClock(o), prompter), o.out);
}

Outcome Run(const std::vector<std::string>& args) {
  Options o;
  if (const auto problem = Flags().ReadError(args, o)) return Usage(*problem);
  if (o.design.empty()) return Usage("falta o delineamento (crd, rcbd ou lattice)");
  if (o.out.empty()) return Usage("falta --out ARQUIVO");
  if (o.design == "lattice") return RunLattice(o);
  // Only crd and rcbd get this far, since the positional handler accepts just three names and
  // lattice has already returned.
  if ((o.blocks || o.blockSize)) return Usage("--blocks e --block-size são do látice");
  return RunBlocks(o);
}

}  // namespace

// The help takes its flag descriptions from the table that also parses them, so a new flag needs
// its entry in one place.
Command DesignCommand() {
  return {"design",
          "sorteia planos experimentais (DIC, DBC, parcelas subdivididas, látices)",
          std::string(kUsage) + kAbout + Flags().Help() + kClosing,
          Flags().Docs(),
          {"crd", "rcbd", "lattice"},
          Run};
}

}  // namespace ondrel::cli
