#pragma once

// The rules of the contrast dialog, shared by the dialog and the scripted answers:
// which typed texts join the list of coefficients, whether a list is a contrast,
// and the messages shown when it is not.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "anova/working_data.h"
#include "core/extended.h"

namespace ondrel::comparisons {

inline constexpr const char* kContrastCaption = "Contrastes ";
inline constexpr const char* kCoefficientErrorPrefix = "Erro no coeficiente ";
inline constexpr const char* kNotAContrastMessage = "Esse não é um contraste, pois não soma zero!";
// A zero-sum list needs both signs for its two halves to be scaled; this one is
// ours, the dialog once let such a list through.
inline constexpr const char* kContrastSignsMessage =
    "Um contraste precisa de ao menos um coeficiente positivo e um negativo!";
inline constexpr const char* kContrastErrorsMessage = "Erros foram encontrados!";
inline constexpr const char* kContrastFinishErrorMessage =
    "Aviso: ERROS foram encontrados!\rNada foi feito para esse contraste!";

// Whether a typed text joins a list that already holds `listed` coefficients of a
// source with `levels` levels: an empty text, one blank or two blanks do not, nor
// anything once every level has its coefficient.
bool AcceptsCoefficientText(std::string_view text, std::size_t listed, std::size_t levels);

// The list a sequence of typed texts builds, each text offered in turn.
std::vector<std::string> CoefficientList(const std::vector<std::string>& typed, std::size_t levels);

struct ContrastCheck {
  bool ok = false;
  std::vector<Extended> coefficients;  // when ok
  std::vector<std::string> messages;   // what to show, in order (may be empty)
};

// Validates a list: at least two entries (no message otherwise), each a number
// with "." as the decimal point ("Erro no coeficiente " and its 1-based position at
// the first that is not, and no further reading), a sum of 0 within 1e-6, and at
// least one positive and one negative coefficient.
ContrastCheck CheckContrast(const std::vector<std::string>& entries);

// The label of a level in the dialog and the contrast report: a text as it is; a
// number rounded to an integer (halves to even) and right-aligned in 16 characters.
std::string ContrastLevelLabel(const anova::LevelValue& value);

}  // namespace ondrel::comparisons
