#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/extended.h"
#include "regression/design_rows.h"
#include "table/table.h"

namespace ondrel::regression {

// The optional sections of the regression report, all off by default.
struct ReportOptions {
  bool typeI = false;         // SqpI: sequential sums of squares
  bool typeII = false;        // sqpII: partial sums of squares
  bool partialR2 = false;     // R2par: partial and semi-partial R^2
  bool xtx = false;           // xx: the matrix X'X
  bool inverse = false;       // xxi: its inverse
  bool predicted = false;     // PR: predicted values and residuals
  bool standardized = false;  // best: standardized coefficients
};

// Linear regression of each response on the model terms (intercept always in).
struct RegressionRequest {
  std::vector<std::string> terms;      // as typed, in model order
  std::vector<std::string> responses;  // column names; fitted in column order
  ReportOptions options;
  char decimalSeparator = ',';  // of the general number text
  Progress progress;            // optional: reading the table, may cancel
};

enum class SelectionMethod { kBackward, kForward, kStepwise };

struct SelectionRequest {
  std::vector<std::string> terms;  // the candidate terms
  std::vector<std::string> responses;
  SelectionMethod method = SelectionMethod::kBackward;
  std::string stayText = "0.05";  // printed as typed
  std::string entryText = "0.05";
  char decimalSeparator = ',';
  Progress progress;
};

// The model limit of the model dialog.
inline constexpr std::size_t kMaxTerms = 100;

inline constexpr const char* kNoTableMessage = "Arquivo não foi ativado!";
inline constexpr const char* kNoTermsMessage = "Construa o modelo com pelo menos um termo.";
inline constexpr const char* kNoResponseMessage = "Escolha pelo menos uma variável resposta.";
inline constexpr const char* kTooManyTermsMessage = "O modelo pode ter no máximo 100 termos.";
inline constexpr const char* kLevelMessage =
    "O nível de significância deve ser um número entre 0 e 1 (por exemplo 0.05).";

// A significance level typed with "." or ",": a number strictly between 0 and 1.
std::optional<Extended> ParseLevel(const std::string& text);

// The terms parsed against the table and the responses resolved to column positions
// (in column order), or the first refusal: a term's syntax error, an unknown name, a
// text column in a term or as response, too many terms.
struct PreparedModel {
  bool ok = false;
  std::string message;
  std::vector<ModelTerm> terms;
  std::vector<std::size_t> responses;
};
PreparedModel PrepareModel(const Table& table, const std::vector<std::string>& terms,
                           const std::vector<std::string>& responses);

}  // namespace ondrel::regression
