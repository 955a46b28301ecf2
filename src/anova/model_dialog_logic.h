#pragma once

// The model dialog's rules, without the dialog: the lines typed, the checks of
// "Fim" and the closing of the model into the request's sources. The checks are
// the batch tool's too.

#include <optional>
#include <string>
#include <vector>

#include "anova/dialog_state.h"
#include "core/prompter.h"
#include "core/report.h"

namespace ondrel::anova {

inline constexpr const char* kNoSourcesMessage = "Erro: Arquivo não tem FV's' definidas!";
inline constexpr const char* kTableClosedWarning = "Cuidado arquivo esta desativado!!";
inline constexpr const char* kCloseModelQuestion =
    "Quer encerrar o quadro de análise de variância?";
inline constexpr const char* kAbandonAnovaQuestion = " Deseja realmente abandonar a ANAVA?";
inline constexpr const char* kAbandonAnalysisQuestion = "Abandonar a análise?";
inline constexpr const char* kAbandonQuestion = "Abandonar?";
inline constexpr const char* kTableAlreadyClosed = "O arquivo já está fechado!";
inline constexpr const char* kNamesCheckMessage =
    "Fontes de variação com digitação errada, \rou faltando * ou parenteses!";

// Opening the dialog: no line, no field, flags cleared, an empty request.
void OpenModelDialog(AnovaDialogState& state);

// "Adicionar" / Enter: appends a non-empty text as a line. Returns false for an
// empty text (nothing added).
bool AddModelLine(AnovaDialogState& state, const std::string& text);

// "Remover": removes line `index` (0-based).
void RemoveModelLine(AnovaDialogState& state, std::size_t index);

// "Limpar".
void ClearModel(AnovaDialogState& state);

// Step 1 of "Fim": one warning per faulty line, in line order (missing
// parentheses, double "*", a term of more than 12 factors), or the no-sources
// warning, and a warning when the model has more lines than an analysis holds.
std::vector<std::string> LineCheckWarnings(const std::vector<std::string>& lines);

// Step 2 of "Fim": the first pair of equal lines, as its warning.
std::optional<std::string> DuplicateWarning(const std::vector<std::string>& lines);

// With a table open, the first name of a line that is not a field of the table, as
// its warning (the names-check message, the line's number and text, the name).
std::optional<std::string> UnknownNameWarning(const std::vector<std::string>& lines,
                                              const std::vector<std::string>& fields);
std::string UnknownNameMessage(std::size_t lineNumber, const std::string& line,
                               const std::string& name);

// The model's sources: every typed line parsed once, then the residual.
std::vector<ModelSource> SourcesOfLines(const std::vector<std::string>& lines);

// Steps 1 and 2 of "Fim" and the names check, on the typed lines: the line faults;
// without them, the first duplicate and, given the table's fields, the first name
// that is no field. The model dialog and the batch tool both run it.
struct ModelLinesCheck {
  // Every line parsed once, as the request's sources (the residual last): what
  // closing the model takes.
  std::vector<ModelSource> sources;
  std::vector<std::string> lineFaults;
  std::optional<std::string> duplicate;
  std::optional<std::string> unknownName;
  bool Passes() const { return lineFaults.empty() && !duplicate && !unknownName; }
};
ModelLinesCheck CheckModelLines(const std::vector<std::string>& lines,
                                const std::vector<std::string>& fields);

// Step 5 of "Fim": appends "Fim", marks the model closed and makes the lines the
// request's sources (parsed here, or as CheckModelLines parsed them).
void CloseModel(AnovaDialogState& state);
void CloseModel(AnovaDialogState& state, std::vector<ModelSource> sources);

// The whole "Fim": warnings through the prompter, the table-closed warning, the
// closing question. Returns true when the model is closed (step 5 done and the
// header appended to the report); false when the user answered No (abandoned is
// then cleared and the dialog stays open). Faults found set abandoned and, when
// the user still answers Yes, the model closes abandoned. With a table open, a name
// that is not one of its fields (state.fields) is warned about and the dialog
// stays open with its lines (false).
bool FinishModel(AnovaDialogState& state, bool tableOpen, Prompter& prompter, Report& report);

// Escape in the line editor: true when the dialog is to close (abandoned).
bool EscapeModel(AnovaDialogState& state, Prompter& prompter);

// The close query: true when the dialog may close.
bool ModelCloseQuery(AnovaDialogState& state, Prompter& prompter);

}  // namespace ondrel::anova
