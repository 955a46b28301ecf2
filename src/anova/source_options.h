#pragma once

// The options of the model's sources as the option dialogs fill them and the
// batch tool builds them: the same rules and messages for both.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anova/anova_request.h"
#include "core/extended.h"
#include "core/typed_input.h"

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

// A number in the user's locale format (the K of Waller-Duncan).
std::optional<Extended> ReadLocaleNumber(std::string_view text, char decimalSeparator);

// Opening the source list: no source has an option, and no residual check is asked.
void OpenSourceOptions(AnovaRequest& request);

// A click on line j: the option about to be filled (appended to the source's
// options, as its number), or 0 with the message to show (option limit, error
// line).
struct SlotStart {
  int slot = 0;
  std::string message;
};
SlotStart BeginSlot(AnovaRequest& request, int j);

// Gives back the option BeginSlot appended, when the option dialog or the complex
// variance dialog is left through the window's close box instead of "Ok".
void ReleaseSlot(AnovaRequest& request, int j);

// The factor list of the option dialog for an interaction or nested line: its
// distinct names in order. *unknownName is set when a name is no field's name.
std::vector<std::string> SplitFactorList(const AnovaRequest& request, int j,
                                         const std::vector<std::string>& fields, bool* unknownName);

// Whether opening an option of line j asks the complex-variance question: an
// interaction or nested line in a model with "erro=" lines.
bool AsksComplexVariance(const AnovaRequest& request, int j);

// Opening option k of line j: it has no complex variance; returns
// AsksComplexVariance (the dialog then asks kComplexVarianceQuestion and, on Yes,
// shows the complex variance dialog).
bool OpenSlot(AnovaRequest& request, int j, int k);

// A validated complex variance (ValidateComplexVariance) becomes the option's.
void StoreComplexVariance(AnovaRequest& request, int j, int k, const ComplexVariance& variance);

// The significance level typed: the number, or 0.05 with corrected set.
using AlphaReading = SignificanceLevel;
inline AlphaReading ReadAlpha(std::string_view text) {
  return ReadSignificanceLevel(text, kSourceOptionAlpha);
}

// The K typed for Waller-Duncan: the number when it reads (locale format) and is
// greater than 1, else nullopt (the dialog shows kKWallerErrorMessage and asks again).
std::optional<Extended> ReadKWaller(std::string_view text, char decimalSeparator);

// "Ok" of the option dialog: stores alpha, the test and, for interaction and
// nested lines, the factor to split (1-based position; 0 = none selected). Returns
// the message to show and keeps the option open (empty = stored, close the dialog).
std::string StoreSlot(AnovaRequest& request, int j, int k, TestCode code, Extended alpha,
                      int splitPosition);

// "Ok" of the complex variance dialog: reads the four entries ("." decimal
// separator), rounds them to whole numbers (halves to even) and validates them
// against the model's error lines: all must read, each order must lie in
// 1..errorCount, the orders must differ and k must not be 0. Returns the complex
// variance or nullopt (show kComplexVarianceErrorMessage and keep the dialog open).
std::optional<ComplexVariance> ValidateComplexVariance(std::string_view qmea, std::string_view qmeb,
                                                       std::string_view b, std::string_view k,
                                                       int errorCount);

// The residual checks across the levels of line j (any line but the residual), asked
// once however often: its position among the lines asked is kept.
void AskAssumptions(AnovaRequest& request, int j);

// Code of a slot from its batch/GUI name ("tukey", "snk"...); nullopt if unknown.
std::optional<TestCode> TestCodeOfName(std::string_view name);

}  // namespace ondrel::anova
