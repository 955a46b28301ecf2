/*
 * Checks a request for bootstrap comparisons of treatment means and runs it one response at a
 * time. CheckRequest returns an empty text when the run can start and should come first, since
 * RunBootstrap uses the classification column and the control treatment without testing them.
 * RunBootstrap groups each response, refuses those that cannot be tested, and hands the rest to
 * the chosen method. CopyRunColumns builds a table of just the columns a run needs and rewrites
 * the request to match it.
 */
#include "bootstrap/bootstrap_engine.h"

#include <algorithm>

#include "bootstrap/treatment_data.h"

namespace ondrel::bootstrap {
namespace {

// Each response draws its samples from its own streams, so that adding a response
// to the run does not change the results of the others.
std::uint64_t ResponseSeed(std::uint64_t seed, std::size_t response) {
  // response is the position in the sorted column list. Position 0 uses the seed itself; the sum
  // wraps modulo 2^64, and the odd multiplier keeps the seeds of different positions distinct.
  return seed + 0xD1B54A32D192ED03ULL * response;
}

}  // namespace

// One usable response is enough here, because RunBootstrap drops column numbers that are out of
// range or name the classification column.
std::string CheckRequest(const Table& table, const BootstrapRequest& request) {
  if (table.ColumnCount() == 0) return kNoTableMessage;
  if (request.classColumn >= table.ColumnCount()) return kNoTableMessage;
  const bool anyResponse = std::any_of(
      request.responseColumns.begin(), request.responseColumns.end(),
      [&](std::size_t c) { return c < table.ColumnCount() && c != request.classColumn; });
  if (!anyResponse) return kNoTableMessage;
  if (request.method == Method::Control) {
    const TreatmentList treatments = ListTreatments(table, request.classColumn, request.decimals);
    if (!FindControl(table, request.classColumn, treatments, request.decimals,
                     request.controlText)) {
      return UnknownControlMessage(request.controlText, treatments);
    }
  }
  return {};
}

BootstrapResult RunBootstrap(const Table& table, const BootstrapRequest& request,
                             const RunControl& control) {
  BootstrapResult result;
  result.className = table.Name(request.classColumn);
  const TreatmentList treatments = ListTreatments(table, request.classColumn, request.decimals);
  std::optional<std::size_t> controlTreatment;
  if (request.method == Method::Control) {
    controlTreatment =
        FindControl(table, request.classColumn, treatments, request.decimals, request.controlText);
  }
  std::vector<std::size_t> columns;
  for (const std::size_t c : request.responseColumns) {
    if (c < table.ColumnCount() && c != request.classColumn) columns.push_back(c);
  }
  // Sorting and removing duplicates makes the results independent of the order in which the
  // request names its columns, since the position sets the seed: {5, 2, 5} becomes {2, 5}.
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());

  ProgressSpan span;
  // Progress runs over all responses together: with 1000 samples and three responses the total is
  // 3000 and the third starts at 2000. A refused response keeps its share.
  span.total = request.samples * static_cast<long>(columns.size());
  for (std::size_t ri = 0; ri < columns.size(); ++ri) {
    const std::size_t c = columns[ri];
    span.before = request.samples * static_cast<long>(ri);
    ResponseResult rr;
    rr.name = table.Name(c);
    // Moves rr into the results with whatever was filled in so far, so each call must be followed
    // by leaving this iteration.
    auto refuse = [&](std::string message) {
      rr.refusal = "Variável " + rr.name + ": " + std::move(message);
      result.responses.push_back(std::move(rr));
    };
    if (table.IsText(c)) {
      refuse("a variável resposta precisa ser numérica.");
      continue;
    }
    const GroupedResponse g = GroupResponse(table, c, treatments);
    rr.omittedRows = g.omittedRows;
    rr.notFiniteRows = g.notFiniteRows;
    // g.treatment maps a group of this response to its index in the full treatment list, so names
    // run parallel to the groups.
    for (const std::size_t t : g.treatment) rr.names.push_back(treatments.names[t]);
    if (g.Groups() < 2) {
      refuse("são necessários pelo menos dois tratamentos com observações.");
      continue;
    }
    // The error has N - k degrees of freedom: three treatments with three observations leave 0, so
    // at least four are needed.
    if (g.Total() <= g.Groups()) {
      refuse(
          "não há graus de liberdade para o erro; é preciso haver mais observações que "
          "tratamentos.");
      continue;
    }
    rr.anova = AnalyseData(g);
    if (rr.anova.qme <= 0) {
      refuse("a variância do erro é nula; as médias não podem ser comparadas.");
      continue;
    }
    const std::uint64_t seed = ResponseSeed(request.seed, ri);
    bool cancelled = false;
    switch (request.method) {
      case Method::Control: {
        // The control is known by its index in the full list, but the comparisons need its
        // position among this response's groups: with groups {0, 2, 3}, control 2 is at position
        // 1.
        const auto it = std::find(g.treatment.begin(), g.treatment.end(), *controlTreatment);
        if (it == g.treatment.end()) {
          refuse("o tratamento controle não tem observações desta variável.");
          continue;
        }
        rr.control = RunControlComparisons(
            g, rr.anova, static_cast<std::size_t>(it - g.treatment.begin()), request.samples,
            request.alpha, seed, control, span, &rr.bootstrapP, &cancelled);
        break;
      }
      case Method::Tukey:
      case Method::Snk:
        rr.pairs =
            RunAllPairs(g, rr.anova, request.method == Method::Snk, request.samples, request.alpha,
                        seed, control, span, &rr.bootstrapP, &cancelled, request.pairLevelLimit);
        break;
      case Method::ScottKnott:
        rr.scottKnott = RunScottKnott(g, rr.anova, request.samples, request.alpha, seed, control,
                                      span, &rr.bootstrapP, &cancelled, request.maxResampledValues);
        break;
    }
    // The interrupted response is discarded; responses finished or refused before it stay in the
    // result.
    if (cancelled) {
      result.cancelled = true;
      return result;
    }
    result.responses.push_back(std::move(rr));
  }
  return result;
}

}  // namespace ondrel::bootstrap

namespace ondrel::bootstrap {

// Changes the request as well as copying: its column numbers afterwards refer to the copy, so it
// must be used with that table. When the classification column is out of range, the copy is empty
// and the request unchanged.
Table CopyRunColumns(const Table& table, BootstrapRequest& request) {
  Table copy;
  auto copyColumn = [&](std::size_t c) {
    if (table.IsText(c)) {
      std::string pool;
      // The texts are joined without separators, so the byte lengths, in record order, are what
      // marks off the cells.
      std::vector<std::uint32_t> lengths(table.RecordCount(), 0);
      for (std::size_t r = 0; r < table.RecordCount(); ++r) {
        const std::string_view s = table.Text(c, r);
        pool.append(s);
        lengths[r] = static_cast<std::uint32_t>(s.size());
      }
      return copy.AddTextColumn(table.Name(c), table.TextLength(c), std::move(pool), lengths,
                                table.Nulls(c));
    }
    return copy.AddNumericColumn(table.Name(c), table.Numbers(c), table.Nulls(c));
  };
  if (table.ColumnCount() == 0 || request.classColumn >= table.ColumnCount()) return copy;
  // The next line overwrites the request's number, while the filter below still compares numbers
  // of the source table.
  const std::size_t classColumn = request.classColumn;
  request.classColumn = copyColumn(classColumn);
  std::vector<std::size_t> columns;
  for (std::size_t c : request.responseColumns) {
    // The classification column is no response of itself.
    if (c < table.ColumnCount() && c != classColumn) columns.push_back(c);
  }
  // Responses keep their column order, which the report follows.
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  request.responseColumns.clear();
  for (const std::size_t c : columns) request.responseColumns.push_back(copyColumn(c));
  return copy;
}

}  // namespace ondrel::bootstrap
