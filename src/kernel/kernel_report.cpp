/*
 * Lays numbers out as titled text matrices, each built in one string and handed to the report in a
 * single Append. The data form a one-column matrix, followed by the grid and its densities side by
 * side.
 */
#include "kernel/kernel_report.h"

#include "core/number_format.h"

namespace ondrel::kernel {

void PrintMatrix(Report& report, std::string_view title,
                 std::span<const std::span<const Extended>> columns, int decimals) {
  std::string text = "\r\n";
  text += title;
  text += "\r\n";
  // The first column sets the row count, so the others must be at least as long.
  const std::size_t rows = columns.empty() ? 0 : columns.front().size();
  for (std::size_t r = 0; r < rows; ++r) {
    for (const auto& column : columns) {
      text += FormatFixed(column[r], 15, decimals);
      text += ' ';
    }
    text += "\r\n\r\n";
  }
  report.Append(text);
}

void PrintMatrixError(Report& report, std::string_view title) {
  std::string text = "\r\nMatriz  ";
  text += title;
  text += " não foi impressa devido a ocorrência de um erro \r\n";
  report.Append(text);
}

void WriteKernelReport(Report& report, std::span<const double> sorted,
                       const DensityEstimate& estimate) {
  // PrintMatrix reads Extended columns, and the span below points into this widened copy.
  const std::vector<Extended> data(sorted.begin(), sorted.end());
  const std::span<const Extended> dataColumns[] = {data};
  PrintMatrix(report, "Dados originais", dataColumns, 12);
  const std::span<const Extended> estimateColumns[] = {estimate.x, estimate.f};
  PrintMatrix(report, "Density kernel estimator", estimateColumns, 12);
}

}  // namespace ondrel::kernel
