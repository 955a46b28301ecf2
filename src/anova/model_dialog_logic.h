#pragma once

// What the model dialog does to the store, without the dialog: the GUI's
// TForm_modelo and the batch tool both call these.

#include <optional>
#include <string>
#include <vector>

#include "anova/anova_store.h"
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

// Opening the dialog: nfv 0, num_erros 1, both lists cleared, flags cleared.
void OpenModelDialog(AnovaStore& store);

// "Adicionar" / Enter: appends a non-empty text as a line (counting "erro=" lines).
// Returns false for an empty text (nothing added).
bool AddModelLine(AnovaStore& store, const std::string& text);

// "Remover": removes line `index` (0-based position in LB_Anova).
void RemoveModelLine(AnovaStore& store, std::size_t index);

// "Limpar".
void ClearModel(AnovaStore& store);

// Step 1 of "Fim": one warning per faulty line, in line order (missing
// parentheses, double "*", a term of more than 12 factors), or the no-sources
// warning, and a warning when the model has more lines than the store holds.
std::vector<std::string> LineCheckWarnings(const std::vector<std::string>& lines);

// Step 2 of "Fim": the first pair of equal lines, as its warning.
std::optional<std::string> DuplicateWarning(const std::vector<std::string>& lines);

// With a table open, the first name of a line that is not a field of the table, as
// its warning (the names-check message, the line's number and text, the name).
std::optional<std::string> UnknownNameWarning(const std::vector<std::string>& lines,
                                              const std::vector<std::string>& fields);
std::string UnknownNameMessage(std::size_t lineNumber, const std::string& line,
                               const std::string& name);

// Step 5 of "Fim": appends "Fim", counts it, sets press_fim.
void CloseModel(AnovaStore& store);

// The whole "Fim": warnings through the prompter, the table-closed warning, the
// closing question. Returns true when the model is closed (step 5 done and the
// header appended to the report); false when the user answered No (tem_erro is
// then cleared and the dialog stays open). Faults found set tem_erro and, when
// the user still answers Yes, the model closes with tem_erro set. With a table open,
// a name that is not one of its fields (store.ListBox_Variaveis) is warned about
// and the dialog stays open with its lines (false).
bool FinishModel(AnovaStore& store, bool tableOpen, Prompter& prompter, Report& report);

// Escape in the line editor: true when the dialog is to close (tem_erro set).
bool EscapeModel(AnovaStore& store, Prompter& prompter);

// The close query: true when the dialog may close.
bool ModelCloseQuery(AnovaStore& store, Prompter& prompter);

}  // namespace ondrel::anova
