#pragma once

// The state of one analysis of variance: the model, the options of every source,
// the responses and their transformations, and the resulting table. The model
// dialog, the option dialogs, the response dialogs, the engine, the mean
// comparisons and the batch tool all read and write this one struct. Arrays are
// 1-based where the analysis counts from 1 (sources, slots, responses); element 0
// is then unused unless a comment says otherwise.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/extended.h"

namespace ondrel::anova {

inline constexpr int kMaxSources = 200;    // model lines, "Fim" included
inline constexpr int kMaxSlots = 7;        // option slots per source
inline constexpr int kMaxTransforms = 5;   // transformations per response
inline constexpr int kMaxResponses = 200;  // response variables
inline constexpr int kMaxRegressionTerms = 10;
inline constexpr int kMaxTermFactors = 12;  // factors of one term (inner ones, when nested)

// Kind of a model line (identifica_FV).
inline constexpr std::uint8_t kFactorLine = 1;
inline constexpr std::uint8_t kInteractionLine = 2;
inline constexpr std::uint8_t kNestedLine = 3;
inline constexpr std::uint8_t kErrorLine = 4;

// Slot codes (Op_FV).
inline constexpr std::uint8_t kNoTest = 0;
inline constexpr std::uint8_t kTukey = 1;
inline constexpr std::uint8_t kSnk = 2;
inline constexpr std::uint8_t kBonferroni = 3;
inline constexpr std::uint8_t kLsd = 4;
inline constexpr std::uint8_t kScottKnott = 5;
inline constexpr std::uint8_t kContrasts = 6;
inline constexpr std::uint8_t kRegression = 7;
inline constexpr std::uint8_t kWallerDuncan = 8;

// One row of the analysis-of-variance table.
struct Var_Q_Anava {
  std::int32_t gl = 0;  // degrees of freedom
  Extended sq = 0;      // sum of squares
  Extended qm = 0;      // mean square
  Extended f = 0;       // F value (sources that are not error lines)
  Extended prf = 0;     // probability of a larger F
  // F is 0/0 (source and error mean squares both 0, as with constant data): f and
  // prf mean nothing and are printed as not defined.
  bool fUndefined = false;
};

// The complex variance of an option slot: VC = [QMEa + b*QMEb] / k, where QMEa and
// QMEb are the mean squares of the error lines numbered qmea_order and qmeb_order
// (error lines counted in model order, the residual "Fim" last). The four numbers
// hold whole values.
struct VarCompOption {
  Extended qmea_order = 0;
  Extended qmeb_order = 0;
  Extended b = 0;
  Extended k = 0;
  bool active = false;
};

struct AnovaStore {
  // ---- model (model dialog) ----
  std::int32_t nfv = 0;        // model lines, "Fim" included once the model is closed
  std::int32_t num_erros = 1;  // error lines, the residual "Fim" included
  std::int32_t nva = 0;        // response variables chosen
  std::int32_t erro = 0;       // status of the last check (4 duplicate, 10 no response)
  bool tem_erro = false;       // the analysis-wide error flag: set, the chain stops
  bool press_fim = false;      // "Fim" was pressed
  // Responses of the last run refused for having no values (nothing computed).
  int refusedResponses = 0;

  // ---- per-source options ----
  // Op_FV[j][0] = slots used by line j; Op_FV[j][k] = code of slot k.
  std::array<std::array<std::uint8_t, kMaxSlots + 1>, kMaxSources + 1> Op_FV{};
  // 1-based position, in the option dialog's factor list, of the factor to split.
  std::array<std::array<std::uint8_t, kMaxSlots + 1>, kMaxSources + 1> Op_FVC{};
  std::array<std::uint8_t, kMaxSources + 1> identifica_FV{};
  std::array<std::array<VarCompOption, kMaxSlots + 1>, kMaxSources + 1> OP_VarComp{};
  std::array<std::array<Extended, kMaxSlots + 1>, kMaxSources + 1> Op_Alpha{};
  // Op_VarToAna[v][0] = transformations of response v; [v][t] = code of the t-th.
  std::array<std::array<std::uint8_t, kMaxTransforms + 1>, kMaxResponses + 1> Op_VarToAna{};

  // ---- results of the current (response, transformation) pair ----
  std::array<Var_Q_Anava, kMaxSources + 1> Tabela_ANAVA{};
  Var_Q_Anava Total;
  Extended CV = 0;         // last coefficient of variation, in percent
  Extended med = 0;        // overall mean of the analysed (transformed) response
  Extended n_obsg = 0;     // observations analysed
  Extended alpha = 0.05L;  // last significance level read
  // The cells of the model's factors were unbalanced, so the table holds sequential
  // least-squares sums of squares, each source adjusted for the lines above it.
  bool sequentialSums = false;
  std::size_t leftOutRecords = 0;  // records left out for a blank response or factor cell

  // Op_Reg[j][k][0] = number of regression terms; [1..] = term codes, ascending.
  std::array<std::array<std::array<std::uint8_t, kMaxRegressionTerms + 1>, kMaxSlots + 1>,
             kMaxSources + 1>
      Op_Reg{};
  Extended k_waller = 100;  // k-ratio of the Waller-Duncan test
  Extended t_waller = 0;    // last Waller-Duncan critical value

  // ---- the lists the dialogs show ----
  std::vector<std::string> LB_Anova;           // model lines in order; "Fim" last after Fim
  std::vector<std::string> ListBox_Variaveis;  // the table's field names, in field order
  std::vector<std::string> LB_VToA;            // chosen response variables, in order
  std::string FCurrentFileName;                // file name of the analysed table

  // Line j (1-based) of the model.
  const std::string& Line(int j) const { return LB_Anova[static_cast<std::size_t>(j - 1)]; }
  // Name of response v (1-based).
  const std::string& Response(int v) const { return LB_VToA[static_cast<std::size_t>(v - 1)]; }
};

}  // namespace ondrel::anova
