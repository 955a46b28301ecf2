#pragma once

// The analysis-of-variance engine: from the closed model and the chosen responses
// to the table of every (response, transformation) pair and its post-analyses.

#include <string>

#include "anova/anova_store.h"
#include "anova/post_analysis.h"
#include "anova/working_data.h"
#include "core/prompter.h"
#include "core/report.h"
#include "table/table.h"

namespace ondrel::anova {

struct AnovaRunOptions {
  // Decimal separator of the general number text (post-analyses).
  char decimalSeparator = ',';
};

// Runs the analysis: checks the table's width (at most 60 fields) and the model's
// names, then, for every response and transformation slot, computes the table,
// appends it to the report and runs the option slots through the runner (a null
// runner runs none). Sets store.tem_erro when the analysis cannot start. Expects
// the model closed with "Fim" (the last line of LB_Anova is "Fim"), identifica_FV
// set (OpenSourceOptions) and the responses chosen; ListBox_Variaveis is filled
// from the table when empty.
void RunAnova(AnovaStore& store, const Table& table, Report& report, Prompter& prompter,
              PostAnalysisRunner* runner, const AnovaRunOptions& options = {});

// Step by step, for the tests and the post-analyses' own tests.

// The names check: every name of every line must be a field of the table (exactly).
// Returns false, sets tem_erro and shows the message when it is not so.
bool CheckModelNames(AnovaStore& store, const WorkingData& data, Prompter& prompter);

// Totals, sums of squares, residual, F and probabilities, CVs of one
// (response, transformation) pair into store.Tabela_ANAVA, Total, med, n_obsg, CV.
// Returns false when the totals stopped the pair (illegal transformed value).
bool ComputeTable(AnovaStore& store, const WorkingData& data, const Response& response,
                  Prompter& prompter);

// The report of the table (heading, rows, total, CVs, mean, codification block).
std::string TableReport(const AnovaStore& store, const std::string& variableName,
                        std::uint8_t transformation);

// The header that "Fim" writes at the top of the report.
std::string AnalysedFileHeader(const std::string& fileName);

}  // namespace ondrel::anova
