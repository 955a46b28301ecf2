#pragma once

// The six probability calculators. Each takes the texts of its dialog's fields as
// typed, refuses bad input with the dialog's own messages (through the Prompter,
// in the order of the checks) and otherwise returns the result box's text and the
// block the calculation appends to the collecting buffer. A refused calculation
// returns nothing and writes nothing.
#include <functional>
#include <optional>
#include <string>

#include "core/extended.h"
#include "core/prompter.h"

namespace ondrel::calculators {

enum class Distribution { Binomial, Poisson, Normal, StudentT, ChiSquare, F };

// The title line the selector appends before showing the calculator (no CR LF).
std::string TitleLine(Distribution d);

// The discrete calculators' events: P(Y = y), P(Y > y), P(Y <= y).
enum class Event { Equal, Greater, AtMost };
// The continuous calculators' modes: the upper-tail probability of a critical
// value, or the critical value of an upper-tail probability.
enum class Mode { Probability, Quantile };

struct Answer {
  Extended value = 0;      // the answer shown
  std::string resultText;  // the result box
  std::string block;       // appended to the collecting buffer, lines ending CR LF
};

struct BinomialFields {
  std::string P;  // Edt_P
  std::string n;  // Edt_n
  std::string y;  // Edt_y
  Event event = Event::Equal;
};
std::optional<Answer> BinomialProbability(const BinomialFields& f, char decimalSeparator,
                                          Prompter& prompter);
// Told, now and then while a table is written, the cumulative probability reached
// so far; returning false cancels the table (nothing is returned).
using TableProgress = std::function<bool(Extended cumulative)>;

// Told each row a table prints: y, P(Y = y) and P(Y <= y), at full precision.
using TableRowSink = std::function<void(long long y, Extended p, Extended cumulative)>;

// The whole distribution of Y for n and P (y is not read). Asks before a table of
// more than 1000 trials.
std::optional<std::string> BinomialTable(const BinomialFields& f, char decimalSeparator,
                                         Prompter& prompter, const TableProgress& progress = {},
                                         const TableRowSink& rows = {});

struct PoissonFields {
  std::string k;  // Edit_k, the mean
  std::string y;  // Edit_y
  Event event = Event::Equal;
};
std::optional<Answer> PoissonProbability(const PoissonFields& f, char decimalSeparator,
                                         Prompter& prompter);

// Where a Poisson table stops: at the first row whose upper tail P(Y > y) is below
// kPoissonTailBound, or after kPoissonRowCap values of y from the first printed one.
inline constexpr Extended kPoissonTailBound = 1e-15L;
inline constexpr long long kPoissonRowCap = 1000000;
// The largest parameters of the whole-distribution tables: their rows grow with the
// standard deviation (about 17 rows a deviation), and each printed row costs some
// tens of microseconds, so larger ones would not answer within a second.
inline constexpr Extended kPoissonTableMaxMean = 1e7L;
inline constexpr const char* kPoissonTableMaxMeanMessage =
    "Condição: 0 < K <= 10000000 (acima disso a tabela teria linhas demais)";
inline constexpr int kBinomialTableMaxTrials = 20000000;
inline constexpr const char* kBinomialTableMaxTrialsMessage =
    "Condição: n <= 20000000 (acima disso a tabela teria linhas demais)";
std::optional<std::string> PoissonTable(const PoissonFields& f, char decimalSeparator,
                                        Prompter& prompter, const TableProgress& progress = {},
                                        const TableRowSink& rows = {});

struct NormalFields {
  std::string mean = "0";      // Ed_med
  std::string variance = "1";  // Ed_var
  std::string xc;              // Ed_xc
  std::string p;               // Ed_p
  Mode mode = Mode::Probability;
};
std::optional<Answer> NormalCalculation(const NormalFields& f, char decimalSeparator,
                                        Prompter& prompter);

struct TFields {
  std::string lambda = "0";  // the noncentrality
  std::string df;            // Ed_GL
  std::string tc;            // Ed_tc
  std::string p;             // Ed_pr
  Mode mode = Mode::Probability;
};
std::optional<Answer> TCalculation(const TFields& f, char decimalSeparator, Prompter& prompter);

struct ChiSquareFields {
  std::string lambda = "0";  // the noncentrality
  std::string df;            // Ed_GL
  std::string x2c;           // Ed_x2c
  std::string p;             // Ed_pr
  Mode mode = Mode::Probability;
};
std::optional<Answer> ChiSquareCalculation(const ChiSquareFields& f, char decimalSeparator,
                                           Prompter& prompter);

struct FFields {
  std::string v1;  // Ed_v1
  std::string v2;  // Ed_v2
  std::string fc;  // Ed_fc
  std::string p;   // Ed_p
  Mode mode = Mode::Probability;
};
std::optional<Answer> FCalculation(const FFields& f, char decimalSeparator, Prompter& prompter);

}  // namespace ondrel::calculators
