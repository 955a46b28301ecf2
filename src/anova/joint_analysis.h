#pragma once

// The joint analysis of a group of experiments (the same trial at several sites or
// in several years): each experiment's own table, the ratio of the largest residual
// mean square to the smallest, and the combined analysis, whose model is built from
// the request's: the experiment, the lines within each experiment (its blocks)
// nested in it, the other lines, their interactions with the experiment and the
// pooled residual. A line whose interaction with the experiment is significant is
// tested against that interaction.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "anova/working_data.h"
#include "core/prompter.h"

namespace ondrel::anova {

// The combined model, the request's options carried to the lines they belong to.
// nullopt with the reason when the request cannot be combined: an error line of its
// own, a line within the experiments that is not one factor, the experiment a
// factor of the model.
std::optional<AnovaRequest> CombinedModel(const AnovaRequest& request, std::string& refusal);

// Each experiment's table of the request's own model for one response and
// transformation, and the residuals' ratio. Experiments without values are left out.
JointAnalysis AnalyseExperiments(const AnovaRequest& request, const WorkingData& data,
                                 const std::string& responseName, std::size_t responseColumn,
                                 std::uint8_t transformation, std::size_t experimentColumn,
                                 char decimalSeparator);

// The combined model's table. Where the model is the classic one (one line within the
// experiments, first, and one crossed line), the unbalanced sums come from the
// experiments' own tables and the crossed line's equations with the blocks absorbed,
// whose size is its levels, not the cells; otherwise as any model's.
std::optional<AnovaTable> CombinedTable(const AnovaRequest& request, const AnovaRequest& model,
                                        const JointAnalysis& joint, const WorkingData& data,
                                        const Response& response, Prompter& prompter);

// On the combined table: every crossed line whose interaction with the experiment
// is significant at kInteractionAlpha is tested against it (model.testedAgainst and
// its F), and joint.againstInteraction lists them.
void ChooseTreatmentErrors(AnovaRequest& model, AnovaTable& table, JointAnalysis& joint);

// The report of the experiments' own tables and of their residuals' ratio, ahead of
// the combined table.
std::string ExperimentsReport(const AnovaRequest& request, const JointAnalysis& joint,
                              char decimalSeparator);

// The lines under the combined table: which error every treatment line used.
std::string CombinedNote(const AnovaRequest& model, const JointAnalysis& joint);

}  // namespace ondrel::anova
