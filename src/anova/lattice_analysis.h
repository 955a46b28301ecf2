#pragma once

// Lattices and other incomplete blocks within replicates: a model of a treatment
// line, a replicate line and blocks nested in the replicates, whose blocks do not
// each hold every treatment. The table's F is the intra-block one; the treatment
// means are adjusted for the blocks, recovering the information between blocks with
// the blocks' variance estimated from their adjusted mean square (the mixed model
// equations with that variance), and compared with the standard error of each pair.

#include <memory>
#include <optional>
#include <string>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "anova/least_squares_model.h"
#include "anova/working_data.h"

namespace ondrel::anova {

// The model lines (numbers) of a lattice model.
struct LatticeLines {
  int treatments = 0;
  int replicates = 0;
  int blocks = 0;  // blocks(replicates)
};

// The lines when the request's model is one (three lines, no error line of its own,
// the blocks nested in the replicates) and some block lacks a treatment.
std::optional<LatticeLines> LatticeLinesOf(const AnovaRequest& request, const WorkingData& data,
                                           const Response& response);

struct LatticeFit {
  LatticeAnalysis analysis;
  std::unique_ptr<LeastSquaresFit> fit;  // the treatments' adjusted means come from it
};

// The analysis and the fit of the means; residual is the table's (intra-block) error.
LatticeFit FitLattice(const AnovaRequest& request, const WorkingData& data,
                      const Response& response, const AnovaRow& residual,
                      const LatticeLines& lines);

// The lines under the table.
std::string LatticeNote(const LatticeAnalysis& lattice, char decimalSeparator);

}  // namespace ondrel::anova
