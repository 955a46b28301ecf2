#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ondrel::designs {

// Whole-plan limit: a field trial has a few thousand plots; a million keeps the plan,
// its file and its field book comfortable while refusing level counts whose product
// would exhaust memory.
inline constexpr std::int64_t kMaxPlots = 1'000'000;

enum class BlockLayout {
  Completely,  // completely randomised (DIC): the replication is a label only
  Blocks,      // randomised complete blocks (DBC)
};

struct FactorSpec {
  std::string name;  // as it becomes the column name (upper case after the checks)
  int levels = 2;
};

// A completely randomised or randomised block plan, with optional subplot factors.
struct BlockDesignRequest {
  BlockLayout layout = BlockLayout::Blocks;  // the design dialog's default
  int replications = 2;                      // replications (DIC) or blocks (DBC)
  std::vector<FactorSpec> plotFactors;       // at least one
  std::vector<FactorSpec> subplotFactors;    // plot + subplot factors: 1 to 7
  int firstPlot = 1;                         // number of the first plot
};

// A lattice of v = k*s treatments in r replications of s blocks of k plots.
struct LatticeRequest {
  int replications = 2;  // r
  int blocks = 0;        // s
  int blockSize = 0;     // k (k = s for square lattices)
  int firstPlot = 1;
};

// A message of a dialog's checks: errors keep the dialog open, warnings do not.
struct CheckMessage {
  std::string text;
  bool error = true;
};

// Reads an integer the way the dialogs do: optional blanks around, an optional sign,
// decimal digits, and a value that fits 32 bits.
std::optional<int> ParseDialogInteger(const std::string& text);

// The first-plot field: an integer; a negative value becomes 1.
std::optional<int> ParseFirstPlot(const std::string& text);

// --- The counts dialog of DIC and DBC -------------------------------------------

struct BlockCounts {
  int replications = 2;
  int plotFactors = 1;
  int subplotFactors = 0;
  int firstPlot = 1;
};

// The checks of "Ok": every message that applies, in order. A value is returned only
// when no error was found and the first plot number is an integer.
std::optional<BlockCounts> CheckBlockCounts(const std::string& replications,
                                            const std::string& plotFactors,
                                            const std::string& subplotFactors,
                                            const std::string& firstPlot,
                                            std::vector<CheckMessage>& messages);

// --- The factor dialog -------------------------------------------------------------

// One factor's "Ok": the name (trimmed) and the levels typed; nullopt when the
// factor cannot be confirmed (empty name, levels not an integer above 1). A name the
// model language could not use is refused with `message` set.
std::optional<FactorSpec> ConfirmFactor(const std::string& name, const std::string& levels,
                                        std::string& message);

// Upper-cases the names (letters a to z) and checks the whole set: repeated names,
// names of the plan's own columns, and the size of the plan. Returns the message of
// the first fault, or nullopt when the factors are accepted.
std::optional<std::string> CheckFactorSet(BlockDesignRequest& request);

// Upper case of letters a to z only, as the factor names are stored.
std::string UpperAsciiLetters(std::string text);

// --- The lattice dialog -----------------------------------------------------------

std::optional<LatticeRequest> CheckLatticeFields(const std::string& replications,
                                                 const std::string& blocks,
                                                 const std::string& blockSize,
                                                 const std::string& firstPlot,
                                                 std::vector<CheckMessage>& messages);

// Messages of the checks, shared by the dialogs and the batch tool.
namespace msg {
inline constexpr const char* kRepInvalid = "Número de repetições inválido";
inline constexpr const char* kRepNotPositive = "Número de repetições deve ser maior que 0";
inline constexpr const char* kFactorCountInvalid =
    "Número dos fatores (da parcela ou da sub) inválidos";
inline constexpr const char* kFactorTotal = "Número total de fatores deve estar entre 1 e 7";
inline constexpr const char* kNoPlotFactor = "Erro: Número de fatores da parcela menor que 1";
inline constexpr const char* kRepeatedNames = "Nomes repetidos dos fatores";
inline constexpr const char* kFactorNameRule =
    "O nome do fator deve iniciar por uma letra e não pode conter *, (, ) ou =";
inline constexpr const char* kLatticeSizeInvalid =
    "Número de blocs (s) ou tamanho de blocos (k) inválidos";
inline constexpr const char* kNotSquare = "Aviso: isso não é látice quadrado - v=k*k";
inline constexpr const char* kKTooSmall = "Erro: k deve ser maior igual a 2";
inline constexpr const char* kSTooSmall = "Erro: s deve ser maior igual a 2";
inline constexpr const char* kKAboveS =
    "Erro: k não pode ser maior que s (o tamanho dos blocos não pode exceder o número de "
    "blocos)";
inline constexpr const char* kAllOk = "Esta tudo certo com as definições dos fatores?";
inline constexpr const char* kCancelled = "Operação cancelada pelo usuário";
inline constexpr const char* kCancelledOrFailed = "Operação cancelada ou erro na criação da tabela";
inline constexpr const char* kStructureError = "Erro ao criar estrutura: ";
inline constexpr const char* kLatticeStructureError = "Erro ao criar estrutura da tabela: ";
}  // namespace msg

// "O plano teria N parcelas; o limite é 1000000" (or nullopt when it fits).
std::optional<std::string> PlanSizeMessage(long double plots);

}  // namespace ondrel::designs
