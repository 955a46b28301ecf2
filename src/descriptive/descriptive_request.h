#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/extended.h"
#include "core/typed_input.h"
#include "descriptive/basic_statistics.h"
#include "descriptive/frequency.h"
#include "descriptive/mean_tests.h"

namespace ondrel::descriptive {

// Everything the procedure dialog and its option dialogs collect, with the dialogs'
// defaults. Both front ends fill it through the readers below.
struct DescriptiveRequest {
  std::vector<std::size_t> columns;  // table column indices to analyse
  int decimals = 12;
  Extended alpha = 0.05L;
  bool histogram = false;    // "Histograma e polígono de freqüências"
  bool normality = false;    // "Teste de normalidade"
  bool percentiles = false;  // "Percentis"
  bool meanTests = false;    // "Teste de hipótese para média"
  bool frequencies = false;  // "Distribuição de frequências"
  PercentileStep percentileStep = PercentileStep::kFive;
  int percentileMethod = 1;  // 1..5
  ClassMethod classMethod = ClassMethod::kEmpirical;
  Extended manualClasses = 0;
  bool normalCurve = false;  // "Distribuição Normal" on the chart
  MeanTestOptions meanOptions;
  // Record range, 1-based and inclusive; nullopt = every record.
  std::optional<std::size_t> firstRecord, lastRecord;
  // Column whose levels split the analysis; nullopt = whole sample.
  std::optional<std::size_t> byColumn;
  char decimalSeparator = ',';  // of the level values written as numbers
};

// "Número de casas decimais": an integer 0..19, otherwise 12.
int ReadDecimals(const std::string& text);
// "Alpha": a number in [0, 0.5], otherwise 0.05 ("," or "." as decimal point).
inline Extended ReadAlpha(const std::string& text) {
  return ReadSignificanceLevel(text, kDescriptiveAlpha).value;
}
// m0 of the mean tests: a number, otherwise 0.
Extended ReadHypothesisedMean(const std::string& text);
// A typed number of classes: nullopt (back to the empirical method) when it is not a
// number, is 1 or less, or is beyond kMaxManualClasses.
std::optional<Extended> ReadManualClasses(const std::string& text);

// The record range of "Observações selecionadas" as typed, corrected against a table
// of `records` records: an unreadable text counts as 1, first outside 1..N gives 1,
// last outside 1..N gives N, last < first gives the whole table.
struct RecordRange {
  std::size_t first = 1, last = 1;
};
RecordRange CorrectRecordRange(const std::string& firstText, const std::string& lastText,
                               std::size_t records);

}  // namespace ondrel::descriptive
