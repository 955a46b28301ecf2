#pragma once

// The model's fit at each record: which cell of the model's factors a record falls
// in, and the fitted values, residuals and leverages that follow from the cells.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "anova/anova_request.h"
#include "anova/least_squares_sums.h"
#include "anova/working_data.h"

namespace ondrel::anova {

inline constexpr std::uint32_t kNoCell = 0xFFFFFFFFu;

// Per record of the table, the index of its cell among cells (the cells of
// `columns` over the response's entering records), or kNoCell for a record that
// does not enter.
std::vector<std::uint32_t> CellOfRecords(const WorkingData& data,
                                         const std::vector<std::size_t>& columns,
                                         const Response& response, const CellTable& cells);

struct RecordFit {
  ModelLayout layout;
  CellTable cells;                    // of every factor of the model
  std::vector<std::uint32_t> cellOf;  // per record
  CellFit fit;                        // per cell
};

// The fit of the request's model (every line but the residual) to the response.
RecordFit FitModel(const AnovaRequest& request, const WorkingData& data, const Response& response);

}  // namespace ondrel::anova
