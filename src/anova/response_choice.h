#pragma once

// The choice of response variables (TForm_VarToAnal) and of their transformations
// (TForm_Sel_Transf, TForm_Op_VA) as store operations.

#include <cstdint>
#include <string>

#include "anova/anova_store.h"
#include "core/prompter.h"

namespace ondrel::anova {

inline constexpr const char* kUsedAsSourceMessage =
    "Esta variável já foi usada como fonte de variação";
inline constexpr const char* kAlreadyChosenMessage = "Esta variável já foi selecionada";
inline constexpr const char* kNotNumericMessage =
    "Esta variável não é numérica, e \rnão pode ser analisada!";
inline constexpr const char* kNoResponseQuestion =
    "Nenhuma variável foi selecionada! Vai finalizar assim mesmo?";

// Opening TForm_VarToAnal: no response chosen.
void OpenResponseChoice(AnovaStore& store);

// Why a field cannot be chosen as a response (empty when it can): used as a
// source, already chosen (its name occurs inside a chosen name), or a text field.
std::string ResponseRefusal(const AnovaStore& store, const std::string& fieldName, bool isText);

// A click on a field: appends it when it can be chosen; returns the refusal
// message otherwise (empty on success).
std::string ChooseResponse(AnovaStore& store, const std::string& fieldName, bool isText);

// "Remover": removes chosen response `index` (0-based).
void RemoveResponse(AnovaStore& store, std::size_t index);

// "Finalizar", and the close query: true when the dialog closes. With no response
// chosen it asks kNoResponseQuestion; Yes abandons (tem_erro, erro = 10).
bool FinishResponses(AnovaStore& store, Prompter& prompter);

// Opening TForm_Sel_Transf: every response's transformation count reset.
void OpenTransformations(AnovaStore& store);

// A click on response v: the transformation slot about to be filled, or 0 with
// kSlotLimitMessage in *message.
int BeginTransformSlot(AnovaStore& store, int v, std::string* message);

// "Ok" of TForm_Op_VA: stores code in slot t of response v; code 0 ("Nenhuma")
// gives the slot back.
void StoreTransformSlot(AnovaStore& store, int v, int t, std::uint8_t code);

// TForm_Op_VA left through the window's close box: the slot is given back.
void ReleaseTransformSlot(AnovaStore& store, int v);

}  // namespace ondrel::anova
