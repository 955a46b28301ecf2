#include "descriptive/descriptive_run.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "core/number_format.h"
#include "core/report.h"
#include "core/utf8.h"
#include "descriptive/basic_statistics.h"
#include "descriptive/mean_tests.h"
#include "core/radix_sort.h"
#include "table/analysed_values.h"

namespace ondrel::descriptive {
namespace {

// Buffers reused from one sample to the next: at a million values fresh ones cost
// more in page faults than the statistics.
struct Workspace {
  std::vector<double> values;
  std::vector<unsigned long long> keys, scratch;
  std::vector<Extended> x;
  TQuantileCache tQuantiles;
};

// A value of the sample, unless it is one no statistic is defined on.
void Take(double v, std::vector<double>& values, std::size_t& notFinite) {
  if (IsAnalysedNumber(v)) {
    values.push_back(v);
  } else {
    ++notFinite;
  }
}

// Runs every ticked analysis on one sample; false when a chart sink asked to stop.
bool AnalyseSample(Workspace& w, const DescriptiveRequest& q, const std::string& chartTitle,
                   Report& out, SampleResult& result, const ChartSink& charts) {
  std::vector<double>& values = w.values;
  if (values.empty()) {
    out.Append(std::string(kEmptySample) + "\r\n");
    return true;
  }
  // Table cells are doubles: sorting them before widening is the same order, faster.
  RadixSort(values, w.keys, w.scratch);
  w.x.assign(values.begin(), values.end());
  const std::vector<Extended>& x = w.x;
  const int d = q.decimals;
  const BasicStatistics& s = result.basic.emplace(ComputeBasicStatistics(x, q.meanOptions.m0));
  out.Append(BasicStatisticsReport(s, d));
  if (q.percentiles) {
    result.percentiles = ComputePercentiles(x, q.percentileStep, q.percentileMethod);
    out.Append(PercentilesReport(result.percentiles, q.percentileMethod, d));
  }
  if (q.normality)
    out.Append(NormalityReport(result.normality.emplace(RunNormalityTests(x, s)), d));
  if (q.meanTests) {
    const MeanTestOptions& o = q.meanOptions;
    if (o.t) {
      out.Append(
          TTestReport(result.t.emplace(RunTTest(s, o, q.alpha, &w.tQuantiles)), o, q.alpha, d));
    }
    if (o.sign) out.Append(SignTestReport(result.sign.emplace(RunSignTest(s, o)), o, d));
    if (o.wilcoxon) out.Append(WilcoxonReport(result.wilcoxon.emplace(RunWilcoxon(x, o)), o, d));
  }
  if (q.frequencies || q.histogram) {
    ChartData chart;
    chart.table = BuildFrequencyTable(x, s, q.classMethod, q.manualClasses);
    if (q.frequencies) {
      out.Append(FrequencyReport(chart.table, d));
      result.frequencies = chart.table;
    }
    if (q.histogram && charts) {
      chart.title = chartTitle;
      chart.mean = s.mean;
      chart.sd = s.sd;
      chart.normalCurve = q.normalCurve;
      if (!charts(chart)) return false;
    }
  }
  return true;
}

std::vector<std::size_t> AnalysedColumns(const Table& t, const DescriptiveRequest& q) {
  std::vector<std::size_t> cols;
  for (const std::size_t c : q.columns) {
    if (c < t.ColumnCount() && !t.IsText(c)) cols.push_back(c);
  }
  std::sort(cols.begin(), cols.end());
  cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
  return cols;
}

void WholeSample(const Table& t, const DescriptiveRequest& q, Report& out,
                 std::vector<SampleResult>& samples, const ChartSink& charts) {
  const std::size_t n = t.RecordCount();
  std::size_t first = q.firstRecord.value_or(1);
  std::size_t last = q.lastRecord.value_or(n);
  first = std::max<std::size_t>(first, 1);
  last = std::min(last, n);
  Workspace w;
  std::vector<double>& values = w.values;
  for (const std::size_t c : AnalysedColumns(t, q)) {
    values.clear();
    const auto& num = t.Numbers(c);
    const auto& nulls = t.Nulls(c);
    std::size_t notFinite = 0;
    for (std::size_t r = first; r <= last; ++r) {
      if (nulls[r - 1] == 0) Take(num[r - 1], values, notFinite);
    }
    out.Append("Variável  analisada " + t.Name(c) + "\r\n");
    if (notFinite > 0) out.Append(NotFiniteLeftOutLine(notFinite, t.Name(c)));
    SampleResult& sample = samples.emplace_back();
    sample.column = t.Name(c);
    sample.notFinite = notFinite;
    if (!AnalyseSample(w, q, t.Name(c), out, sample, charts)) return;
  }
}

// Records with a by-variable value, grouped by it: levels in ascending value order
// (texts by bytes), records in table order within a level.
struct Levels {
  std::vector<std::size_t> order;                         // record indices
  std::vector<std::pair<std::size_t, std::size_t>> runs;  // [begin, end) in order
  std::vector<std::string> labels;
};

// One pass gives each record its level's provisional code (first appearance order)
// and counts the records per level; only the few distinct levels are sorted, and a
// second pass over the codes drops each record into its level's slot. This is the
// order a stable sort of the records by value gives, at O(N) instead of O(N log N).
Levels GroupByLevels(const Table& t, std::size_t by, char separator) {
  Levels lv;
  const auto& nulls = t.Nulls(by);
  const bool text = t.IsText(by);
  const std::size_t n = t.RecordCount();
  constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::vector<std::uint32_t> code(n);
  std::vector<std::size_t> firstRecord;  // per provisional code
  std::vector<std::size_t> count;
  const auto added = [&](std::size_t r) {
    firstRecord.push_back(r);
    count.push_back(0);
    return static_cast<std::uint32_t>(firstRecord.size() - 1);
  };
  if (text) {
    std::unordered_map<std::string_view, std::uint32_t> index;
    std::string_view previous;
    std::uint32_t previousCode = kNone;
    for (std::size_t r = 0; r < n; ++r) {
      // Text readers keep an empty field as an empty text: it is as missing as a null.
      if (nulls[r] != 0 || utf8::Trim(t.Text(by, r)).empty() || IsMissingCell(t, by, r)) {
        code[r] = kNone;
        continue;
      }
      const std::string_view key = t.Text(by, r);
      if (previousCode == kNone || key != previous) {
        const auto it = index.find(key);
        previousCode = it != index.end() ? it->second : index.emplace(key, added(r)).first->second;
        previous = key;
      }
      code[r] = previousCode;
      ++count[previousCode];
    }
  } else {
    const auto& num = t.Numbers(by);
    // -0 and +0 are one level, as they compare equal.
    std::unordered_map<double, std::uint32_t> index;
    // Classes are mostly small whole numbers (1..1000): their codes are read from a
    // table indexed by the value, without hashing.
    constexpr double kDirect = 65536;
    std::vector<std::uint32_t> direct;
    double previous = 0;
    std::uint32_t previousCode = kNone;
    for (std::size_t r = 0; r < n; ++r) {
      if (nulls[r] != 0 || IsMissingCell(t, by, r)) {
        code[r] = kNone;
        continue;
      }
      const double key = num[r];
      if (previousCode == kNone || !(key == previous)) {
        if (key >= 0 && key < kDirect && key == std::floor(key)) {
          if (direct.empty()) direct.assign(static_cast<std::size_t>(kDirect), kNone);
          std::uint32_t& d = direct[static_cast<std::size_t>(key)];
          if (d == kNone) d = added(r);
          previousCode = d;
        } else {
          const auto it = index.find(key);
          previousCode =
              it != index.end() ? it->second : index.emplace(key, added(r)).first->second;
        }
        previous = key;
      }
      code[r] = previousCode;
      ++count[previousCode];
    }
  }
  const std::size_t levels = firstRecord.size();
  std::vector<std::uint32_t> byValue(levels);
  std::iota(byValue.begin(), byValue.end(), 0u);
  if (text) {
    std::sort(byValue.begin(), byValue.end(), [&](std::uint32_t a, std::uint32_t b) {
      return t.Text(by, firstRecord[a]) < t.Text(by, firstRecord[b]);
    });
  } else {
    const auto& num = t.Numbers(by);
    std::sort(byValue.begin(), byValue.end(), [&](std::uint32_t a, std::uint32_t b) {
      return num[firstRecord[a]] < num[firstRecord[b]];
    });
  }
  std::vector<std::size_t> slot(levels);
  std::size_t next = 0;
  for (const std::uint32_t l : byValue) {
    slot[l] = next;
    lv.runs.emplace_back(next, next + count[l]);
    const std::size_t r = firstRecord[l];
    lv.labels.push_back(text ? std::string(t.Text(by, r))
                             : GeneralNumberText(t.Number(by, r), separator));
    next += count[l];
  }
  lv.order.resize(next);
  for (std::size_t r = 0; r < n; ++r) {
    if (code[r] != kNone) lv.order[slot[code[r]]++] = r;
  }
  return lv;
}

void ByVariable(const Table& t, const DescriptiveRequest& q, Report& out,
                std::vector<SampleResult>& samples, const ChartSink& charts) {
  const std::size_t by = *q.byColumn;
  if (by >= t.ColumnCount()) return;
  const Levels lv = GroupByLevels(t, by, q.decimalSeparator);
  Workspace w;
  std::vector<double>& values = w.values;
  for (const std::size_t c : AnalysedColumns(t, q)) {
    if (c == by) continue;
    const auto& num = t.Numbers(c);
    const auto& nulls = t.Nulls(c);
    for (std::size_t l = 0; l < lv.runs.size(); ++l) {
      values.clear();
      std::size_t notFinite = 0;
      for (std::size_t i = lv.runs[l].first; i < lv.runs[l].second; ++i) {
        const std::size_t r = lv.order[i];
        if (nulls[r] == 0) Take(num[r], values, notFinite);
      }
      out.Append("Variável  analisada " + t.Name(c) + "\r\n");
      out.Append("by variável: " + t.Name(by) + "\r\n");
      out.Append("Nível: " + lv.labels[l] + "\r\n");
      if (notFinite > 0) out.Append(NotFiniteLeftOutLine(notFinite, t.Name(c)));
      SampleResult& sample = samples.emplace_back();
      sample.column = t.Name(c);
      sample.level = lv.labels[l];
      sample.notFinite = notFinite;
      if (!AnalyseSample(w, q, t.Name(c) + " - Nível: " + lv.labels[l], out, sample, charts)) {
        return;
      }
    }
  }
}

}  // namespace

bool HasAnalysedColumn(const Table& table, const DescriptiveRequest& request) {
  const std::vector<std::size_t> cols = AnalysedColumns(table, request);
  if (!request.byColumn) return !cols.empty();
  return std::any_of(cols.begin(), cols.end(),
                     [&](std::size_t c) { return c != *request.byColumn; });
}

DescriptiveResult RunDescriptiveResult(const Table& table, const DescriptiveRequest& request,
                                       const ChartSink& charts) {
  Report out;
  DescriptiveResult result;
  if (request.byColumn) {
    ByVariable(table, request, out, result.samples, charts);
  } else {
    WholeSample(table, request, out, result.samples, charts);
  }
  result.report = out.Text();
  return result;
}

std::string RunDescriptive(const Table& table, const DescriptiveRequest& request,
                           const ChartSink& charts) {
  return RunDescriptiveResult(table, request, charts).report;
}

}  // namespace ondrel::descriptive
