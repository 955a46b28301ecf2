#pragma once

// The choice of response variables and of their transformations, as the response
// dialogs fill the request and the batch tool builds it.

#include <cstdint>
#include <string>

#include "anova/dialog_state.h"
#include "core/prompter.h"

namespace ondrel::anova {

inline constexpr const char* kUsedAsSourceMessage =
    "Esta variável já foi usada como fonte de variação";
inline constexpr const char* kAlreadyChosenMessage = "Esta variável já foi selecionada";
inline constexpr const char* kNotNumericMessage =
    "Esta variável não é numérica, e \rnão pode ser analisada!";
inline constexpr const char* kNoResponseQuestion =
    "Nenhuma variável foi selecionada! Vai finalizar assim mesmo?";

// Opening the response dialog: no response chosen.
void OpenResponseChoice(AnovaRequest& request);

// Why a field cannot be chosen as a response (empty when it can): used as a
// source, already chosen (its name occurs inside a chosen name), or a text field.
std::string ResponseRefusal(const AnovaRequest& request, const std::string& fieldName, bool isText);

// A click on a field: appends it when it can be chosen; returns the refusal
// message otherwise (empty on success).
std::string ChooseResponse(AnovaRequest& request, const std::string& fieldName, bool isText);

// "Remover": removes chosen response `index` (0-based).
void RemoveResponse(AnovaRequest& request, std::size_t index);

// "Finalizar", and the close query: true when the dialog closes. With no response
// chosen it asks kNoResponseQuestion; Yes abandons the analysis (status 10).
bool FinishResponses(AnovaDialogState& state, Prompter& prompter);

// Opening the transformation dialog: no response has a transformation.
void OpenTransformations(AnovaRequest& request);

// A click on response v (1-based): the transformation slot about to be filled,
// or 0 with kSlotLimitMessage in *message.
int BeginTransformSlot(AnovaRequest& request, int v, std::string* message);

// "Ok" of the transformation's dialog: stores code in slot t of response v; code 0
// ("Nenhuma") gives the slot back.
void StoreTransformSlot(AnovaRequest& request, int v, int t, std::uint8_t code);

// The transformation's dialog left through the window's close box: the slot is
// given back.
void ReleaseTransformSlot(AnovaRequest& request, int v);

}  // namespace ondrel::anova
