#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended.h"
#include "core/report.h"
#include "kernel/density_estimate.h"

namespace ondrel::kernel {

// The report's first piece; the start-up report window's text is replaced by it.
inline constexpr std::string_view kReportHeader = "   Kernel estimator  \r\n\r\n\r\n";

// A matrix as the descriptive statistics print theirs: "\r\n" + title + "\r\n", then
// each row's values as fixed 15:decimals each followed by a blank, the row ended by
// "\r\n\r\n". Rows are given column by column.
void PrintMatrix(Report& report, std::string_view title,
                 std::span<const std::span<const Extended>> columns, int decimals);
// The message of a matrix that could not be computed.
void PrintMatrixError(Report& report, std::string_view title);

// The data ("Dados originais", ascending as the estimate sorted them) and the
// estimate ("Density kernel estimator"), both with 12 decimals.
void WriteKernelReport(Report& report, std::span<const double> sorted,
                       const DensityEstimate& estimate);

}  // namespace ondrel::kernel
