/*
 * Runs one analysis from a request to a filled result: the request is checked, the classification
 * columns are coded, the complete records are gathered into parallel arrays, and one test takes
 * them. The check has to come first, because the column reads after it use the request's column
 * numbers as they are.
 */
#include "nonparametric/nonparametric_engine.h"

#include <cstdint>
#include <vector>

#include "nonparametric/friedman.h"
#include "nonparametric/kruskal_wallis.h"
#include "nonparametric/level_coding.h"
#include "table/analysed_values.h"

namespace ondrel::nonparametric {

NonparametricResult RunNonparametric(const NonparametricRequest& request, const Table& table) {
  NonparametricResult result;
  result.refusal = CheckRequest(table, request);
  if (!result.refusal.empty()) return result;
  result.className = table.Name(request.classColumn);
  result.responseName = table.Name(request.responseColumn);
  // Levels are coded from the whole column before the response is looked at, so a level can end up
  // with no record among the values passed to the test.
  const LevelCoding treatments = CodeLevels(table, request.classColumn, request.decimalSeparator);
  LevelCoding blocks;
  if (request.blockColumn) {
    result.blockName = table.Name(*request.blockColumn);
    blocks = CodeLevels(table, *request.blockColumn, request.decimalSeparator);
  }

  const std::size_t records = table.RecordCount();
  const std::size_t y = request.responseColumn;
  const auto& numbers = table.Numbers(y);
  std::vector<double> values;
  std::vector<std::int32_t> treatment, block;
  values.reserve(records);
  treatment.reserve(records);
  if (request.blockColumn) block.reserve(records);
  for (std::size_t r = 0; r < records; ++r) {
    const bool classified =
        treatments.ofRecord[r] >= 0 && (!request.blockColumn || blocks.ofRecord[r] >= 0);
    if (!classified || IsMissingCell(table, y, r)) {
      ++result.records.omitted;
      // notFinite is a part of omitted: a record with an empty class and an infinite response adds
      // one to both.
      if (IsNotFiniteCell(table, y, r)) ++result.records.notFinite;
      continue;
    }
    values.push_back(numbers[r]);
    treatment.push_back(treatments.ofRecord[r]);
    if (request.blockColumn) block.push_back(blocks.ofRecord[r]);
  }
  result.records.used = values.size();

  if (request.blockColumn) {
    result.friedman =
        Friedman(values, treatment, block, treatments, blocks, request.alpha, result.refusal);
  } else {
    result.kruskalWallis =
        KruskalWallis(values, treatment, treatments, request.alpha, result.refusal);
  }
  return result;
}

}  // namespace ondrel::nonparametric
