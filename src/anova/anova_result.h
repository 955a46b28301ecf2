#pragma once

// What an analysis of variance computed: per (response, transformation) pair the
// table of every source, the total, the coefficients of variation and the mean,
// from which the report text is written (anova_report.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/extended.h"

namespace ondrel::anova {

// One row of the analysis-of-variance table.
struct AnovaRow {
  std::int32_t gl = 0;  // degrees of freedom
  Extended sq = 0;      // sum of squares
  Extended qm = 0;      // mean square
  Extended f = 0;       // F value (sources that are not error lines)
  Extended prf = 0;     // probability of a larger F
  // F is 0/0 (source and error mean squares both 0, as with constant data): f and
  // prf mean nothing and are printed as not defined.
  bool fUndefined = false;
};

// The level means one option of a source compared (or one combination of a split
// of it), and the groups of means its test declared not different.
struct LevelMeans {
  int line = 0;        // the source
  int option = 0;      // its option
  int splitCode = 0;   // the combination of a split ("codificação"); 0 for the source itself
  std::string factor;  // the factor whose levels these are
  std::vector<std::string> labels;  // in level order
  std::vector<std::size_t> counts;  // observations of each level
  std::vector<Extended> means;      // of the (transformed) response
  std::uint8_t test = 0;            // the option's test code
  Extended alpha = 0;               // the level the test used
  // Each group: positions (level order) of the means it holds, as the report
  // letters them.
  std::vector<std::vector<std::size_t>> groups;
};

struct AnovaTable {
  std::string response;             // the analysed variable's name
  std::uint8_t transformation = 0;  // its transformation code (0 none)
  std::vector<AnovaRow> rows;       // one per source of the request, the residual last
  AnovaRow total;                   // corrected total
  Extended mean = 0;                // overall mean of the analysed (transformed) response
  Extended observations = 0;        // observations analysed
  // The cells of the model's factors were unbalanced, so the rows hold sequential
  // least-squares sums of squares, each source adjusted for the lines above it.
  bool sequentialSums = false;
  // Some cells of the model's factors held more records than others. When the sums are
  // sequential without it (and no record was left out), every cell is complete and the
  // lines themselves overlap: an error line that holds the lines above it, say.
  bool unequalCells = false;
  std::size_t leftOutRecords = 0;       // records left out for a blank response or factor cell
  std::vector<LevelMeans> comparisons;  // of the mean comparison tests, in report order

  // Rows are numbered from 1 as the sources are.
  const AnovaRow& Row(int line) const { return rows[static_cast<std::size_t>(line - 1)]; }
  AnovaRow& Row(int line) { return rows[static_cast<std::size_t>(line - 1)]; }
};

struct AnovaResult {
  std::vector<AnovaTable> tables;     // in report order
  std::vector<std::string> messages;  // shown to the user during the run, in order
  // The analysis could not start (too many fields, a name that is no field):
  // nothing was computed.
  bool refused = false;
  // Responses refused for having no values (nothing computed for them).
  int refusedResponses = 0;
};

}  // namespace ondrel::anova
