#pragma once

// The report texts of the mean-comparison tests: each test's opening block and the
// table of means with their group labels that closes every test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "comparisons/mean_groups.h"
#include "comparisons/slot_context.h"
#include "core/extended.h"

namespace ondrel::comparisons {

// The decimals of the means in the table of means: a minimum difference is
// printed with them, so that it reads against the means it separates.
inline constexpr int kMeanDecimals = 6;
// The width the tables of means give a level's label (longer ones are cut).
inline constexpr std::size_t kMeanLabelWidth = 30;

// A difference (or an error mean square) with the decimals of the means and the
// report's separator.
std::string MeanDecimalsText(Extended value, char decimalSeparator);

// The line that says which error a test, contrast or regression used: its name
// (anova::ErrorTermName), degrees of freedom and mean square.
std::string ErrorUsedLine(const std::string& errorName, const anova::AnovaRow& error,
                          char decimalSeparator);

// In place of a test, contrast or regression whose error has no degrees of
// freedom: why nothing was tested.
std::string NoErrorDfBlock(std::uint8_t code, const std::string& factorName, bool inSplit,
                           const std::string& errorName);

// Tukey, Bonferroni t, LSD t, Scheffé (dms and alpha) and Waller-Duncan (dms, K with the F
// it used, and t). In a split Waller-Duncan leaves its title line empty; the others
// keep theirs.
std::string CriticalDifferenceBlock(std::uint8_t code, const std::string& factorName, bool inSplit,
                                    Extended dms, Extended alpha, Extended kRatio, Extended t,
                                    Extended sourceF, char decimalSeparator);

// The name of a test or procedure in a sentence ("Teste SNK", "Contrastes").
std::string ProcedureName(std::uint8_t code);

// The title of a test's report block ("   Teste Tukey para a FV " ...), for the
// blocks written elsewhere (Dunnett).
std::string TestTitle(std::uint8_t code);

// SNK: its title (left out in a split), the level and one line per range p = k..2
// with its critical difference.
std::string SnkBlock(const std::string& factorName, bool inSplit, Extended alpha,
                     const std::vector<Extended>& dmsOfRange, std::size_t k, char decimalSeparator);

// Duncan: as SNK, with its own title (left out in a split); dmsOfRange from
// DuncanCriticalDifferences.
std::string DuncanBlock(const std::string& factorName, bool inSplit, Extended alpha,
                        const std::vector<Extended>& dmsOfRange, std::size_t k,
                        char decimalSeparator);

// Scott-Knott: its title (left out in a split) and the level.
std::string ScottKnottBlock(const std::string& factorName, bool inSplit, Extended alpha,
                            char decimalSeparator);

// The harmonic mean, standard error and errorLine (ErrorUsedLine), then one row per mean in the
// sorted order (order[i] is the level at sorted position i) with the labels "a1", "a2"... of the
// groups: every group's column (blank when the row is outside it), or, with ownGroupOnly
// (Scott-Knott), only the label of the row's own group. When rows times groups pass
// kMaxGroupCells the columns are left out, with a note, and the groups listed as ranges of rows.
// With a letter style other than kNumbered the rows carry the letters of a
// publication (LettersOfPositions) and the table closes with their footnote.
inline constexpr std::uint64_t kMaxGroupCells = 1'000'000;
struct GroupLabels {
  anova::LetterStyle style = anova::LetterStyle::kNumbered;
  std::uint8_t code = 0;   // the test, for the footnote
  Extended alpha = 0.05L;  // the level the test used, for the footnote
};
std::string MeansTable(const std::vector<SlotLevel>& levels, const std::vector<std::size_t>& order,
                       const std::vector<MeanGroup>& groups, Extended rh, Extended standardError,
                       bool ownGroupOnly, char decimalSeparator, const std::string& errorLine = "",
                       const GroupLabels& labels = {});

}  // namespace ondrel::comparisons
