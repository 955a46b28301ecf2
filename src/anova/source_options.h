#pragma once

// The per-source options (TForm_Anova1, TForm_Opcao, TForm_Var_Camp) as store
// operations, shared by the dialogs and the batch tool.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anova/anova_store.h"
#include "core/extended.h"

namespace ondrel::anova {

inline constexpr const char* kSlotLimitMessage = "Limite de opções para essa FV foi ultrapassado!";
inline constexpr const char* kErrorLineNoTestMessage =
    "Essa fonte de variação é erro e não se pode fazer teste!";
inline constexpr const char* kAlphaCorrectedMessage =
    "nível de significância errado!\rCorrigido para alpha:=0.05";
inline constexpr const char* kNoSplitFactorMessage =
    "Você não escolheu nenhuma variável na listagem apresentada!\rEscolha uma para ser "
    "dedobrada em relação a todos os níveis das demais";
inline constexpr const char* kComplexVarianceQuestion = "Voce vai usar variância complexa?";
inline constexpr const char* kComplexVarianceErrorMessage =
    "Favor alterar valores pois esses possuem erros";
inline constexpr const char* kKWallerCaption = "Entre com K: ";
inline constexpr const char* kKWallerPrompt = "(K: 50: 10%, 100: 5% e 500:1%, > 1):";
inline constexpr const char* kKWallerInitial = "100";
inline constexpr const char* kKWallerErrorMessage = "O valor deve ser um número maior que 1.";

// A number typed into one of the program's own fields: "." or a single "," as the
// decimal separator whatever the locale, blanks around it allowed, an empty text
// invalid.
std::optional<Extended> ReadFieldNumber(std::string_view text);

// A number in the user's locale format (the K of Waller-Duncan).
std::optional<Extended> ReadLocaleNumber(std::string_view text, char decimalSeparator);

// Opening TForm_Anova1: the kind of every line (the last, "Fim", is 4) and every
// slot count reset.
void OpenSourceOptions(AnovaStore& store);

// A click on line j: the slot about to be filled (Op_FV[j][0] incremented), or 0
// with the message to show (slot limit, error line).
struct SlotStart {
  int slot = 0;
  std::string message;
};
SlotStart BeginSlot(AnovaStore& store, int j);

// Gives back the slot BeginSlot counted, when TForm_Opcao or TForm_Var_Camp is
// left through the window's close box instead of "Ok".
void ReleaseSlot(AnovaStore& store, int j);

// The factor list of TForm_Opcao for an interaction or nested line: its distinct
// names in order. *unknownName is set when a name occurs inside no variable name.
std::vector<std::string> SplitFactorList(const AnovaStore& store, int j, bool* unknownName);

// Whether opening the slot of line j asks the complex-variance question: an
// interaction or nested line in a model with "erro=" lines.
bool AsksComplexVariance(const AnovaStore& store, int j);

// Opening TForm_Opcao for slot k of line j: the slot's complex variance becomes
// inactive; returns AsksComplexVariance (the dialog then asks
// kComplexVarianceQuestion and, on Yes, shows TForm_Var_Camp).
bool OpenSlot(AnovaStore& store, int j, int k);

// A validated complex variance (ValidateComplexVariance) becomes the slot's.
void StoreComplexVariance(AnovaStore& store, int j, int k, const VarCompOption& option);

// The significance level typed: the number, or 0.05 with corrected set.
struct AlphaReading {
  Extended value = 0.05L;
  bool corrected = false;
};
AlphaReading ReadAlpha(std::string_view text);

// The K typed for Waller-Duncan: the number when it reads (locale format) and is
// greater than 1, else nullopt (the dialog shows kKWallerErrorMessage and asks again).
std::optional<Extended> ReadKWaller(std::string_view text, char decimalSeparator);

// "Ok" of TForm_Opcao: stores alpha, the code and, for interaction and nested
// lines, the factor to split (1-based position; 0 = none selected). Returns the
// message to show and keeps the slot open (empty = stored, close the dialog).
std::string StoreSlot(AnovaStore& store, int j, int k, std::uint8_t code, Extended alpha,
                      int splitPosition);

// "Ok" of TForm_Var_Camp: reads the four entries ("." decimal separator), rounds
// them to whole numbers (halves to even) and validates them against num_erros:
// all must read, each order must lie in 1..num_erros, the orders must differ and
// k must not be 0. Returns the option (active) or nullopt (show
// kComplexVarianceErrorMessage and keep the dialog open).
std::optional<VarCompOption> ValidateComplexVariance(std::string_view qmea, std::string_view qmeb,
                                                     std::string_view b, std::string_view k,
                                                     int num_erros);

// Code of a slot from its batch/GUI name ("tukey", "snk"...); nullopt if unknown.
std::optional<std::uint8_t> TestCodeOfName(std::string_view name);

}  // namespace ondrel::anova
