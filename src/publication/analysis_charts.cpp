/*
 * Turns the results of an analysis of variance into chart descriptions: means with error bars,
 * interactions, residual and QQ plots, boxes and regression curves. A request enters through
 * AnalysisCharts::Make or the one-off AnalysisChart; both build a Context and hand it to ChartOf,
 * which checks the source line and picks the builder. Builders for means and regression read the
 * finished tables, while the others go back to the records through Context, which fills Shared and
 * PairState on first use. A builder that cannot draw returns nullopt and leaves a Portuguese
 * explanation in reason. MakeChartSource gathers the model, the result and just the columns such
 * charts read, and ThinnedPoints cuts down large point clouds.
 */
#include "publication/analysis_charts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>

#include "anova/assumptions.h"
#include "anova/least_squares_sums.h"
#include "anova/transformations.h"
#include "anova/working_data.h"
#include "comparisons/mean_letters.h"
#include "comparisons/regression_terms.h"
#include "core/number_format.h"
#include "core/number_text.h"
#include "core/radix_sort.h"
#include "numerics/normal.h"
#include "publication/group_labels.h"

namespace ondrel::publication {
namespace {

using anova::AnovaRequest;
using anova::AnovaTable;
using anova::LevelMeans;
using charts::Chart;
using charts::Point;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Points of a regression curve between the first and the last level.
constexpr int kCurvePoints = 200;
// A QQ plot of many residuals: the quantiles of the kQqTail smallest and largest are
// computed each, those between at every kQqKnot-th position.
constexpr std::size_t kQqTail = 1000;
constexpr std::size_t kQqKnot = 64;

}  // namespace

std::string PairTitle(const AnovaTable& pair) {
  if (pair.transformation == 0) return pair.response;
  return pair.response + " (" + anova::TransformationCaption(pair.transformation) + ")";
}

namespace {

// Replaces each '.' in the text, so callers pass it a bare number and join the sentence around it
// afterwards; a full stop in a sentence would be changed too.
std::string WithSeparator(std::string text, char separator) {
  for (char& c : text) {
    if (c == '.') c = separator;
  }
  return text;
}

}  // namespace

// The working data (each factor's levels coded once) of the analysis, and per pair
// its analysed response and the model's residuals: made on first use and kept, so
// that several charts of one analysis code the factors and fit the model once.
struct AnalysisCharts::Shared {
  // The request and the table are held by reference and the given data by pointer, so all three
  // must outlive this object.
  Shared(const AnovaRequest& r, const Table& t, const anova::WorkingData* d)
      : request(r), table(t), given(d) {}
  const AnovaRequest& request;
  const Table& table;
  const anova::WorkingData* given;
  std::optional<anova::WorkingData> own;
  std::vector<std::size_t> modelColumns;
  bool ready = false;
  const anova::WorkingData& Data() {
    // Data supplied by the caller takes precedence; otherwise the table is coded at the first call
    // and kept in own, so later calls return the same object and pointers into its codings stay
    // good.
    const anova::WorkingData& data = given != nullptr ? *given : own ? *own : own.emplace(table);
    // The layout is worked out once, whichever data is used. modelColumns is empty until this has
    // run, so Data() has to be called before that member is read.
    if (!ready) {
      modelColumns = anova::LayoutOf(request, data).columns;
      ready = true;
    }
    return data;
  }
};

// Cache for one analysed variable. fit is computed from response, so response is filled first; a
// failed attempt stores nothing, and the next call tries again and gives its reason again.
struct AnalysisCharts::PairState {
  std::optional<anova::Response> response;
  std::optional<anova::ModelResiduals> fit;
};

namespace {

// What a chart of one pair draws from.
struct Context {
  const AnovaRequest& request;
  const AnovaTable& pair;
  AnalysisCharts::Shared& shared;
  AnalysisCharts::PairState& state;

  const anova::WorkingData& Data() { return shared.Data(); }
  // The analysed values of the pair (the records left out do not enter), or null
  // with the reason.
  const anova::Response* Response(std::string& reason) {
    // The returned pointer leads into the PairState, so it stays valid as long as that state lives
    // and is shared by the charts drawn from it.
    if (!state.response) {
      const anova::WorkingData& data = Data();
      const long column = data.ColumnOfName(pair.response);
      // The sign is tested before the cast: a negative column turned into size_t would become a
      // huge index.
      if (column < 0 || !data.Data().IsNumeric(static_cast<std::size_t>(column))) {
        reason = "a variável " + pair.response + " não está na tabela";
        return nullptr;
      }
      // shared.modelColumns is ready here because Data() was called above; reading it without that
      // call would pass an empty list of model columns.
      state.response = data.MakeResponse(static_cast<std::size_t>(column), pair.transformation,
                                         shared.modelColumns);
    }
    return &*state.response;
  }
  const anova::ModelResiduals* Residuals(std::string& reason) {
    if (!state.fit) {
      const anova::Response* response = Response(reason);
      if (response == nullptr) return nullptr;
      state.fit = anova::ResidualsOfModel(request, Data(), *response);
    }
    return &*state.fit;
  }
};

// Finds the first comparison of a source line that has means. A splitCode of 0 stands for the
// unsplit comparison, and other codes for one combination of a split. The pointer leads into
// pair.comparisons, so it is good only while the pair is.
const LevelMeans* SourceMeans(const AnovaTable& pair, int line, int splitCode) {
  for (const LevelMeans& m : pair.comparisons) {
    if (m.line == line && m.splitCode == splitCode && !m.means.empty()) return &m;
  }
  return nullptr;
}

// An adjusted mean uses its own stored standard error. Otherwise the error is sqrt(errorQm / n):
// with errorQm = 12 and 4 records it is sqrt(3), about 1.73.
double StandardErrorOf(const LevelMeans& m, std::size_t level) {
  if (m.adjusted && level < m.standardErrors.size()) {
    return static_cast<double>(m.standardErrors[level]);
  }
  // The negated comparison also catches a NaN errorQm, which errorQm < 0 would let through. Such
  // levels, and those with no records, get an error of 0 instead of a division by zero or the root
  // of a negative number.
  if (m.counts[level] == 0 || !(m.errorQm >= 0)) return 0;
  return std::sqrt(static_cast<double>(m.errorQm) / static_cast<double>(m.counts[level]));
}

std::vector<std::string> MeansNotes(const AnovaRequest& request, const LevelMeans& m,
                                    char separator) {
  std::vector<std::string> notes;
  // Dunnett's test gets no note on letters, nor does a comparison without groups; the note
  // explaining the bars is added in every case.
  if (m.test != anova::kDunnett && !m.groups.empty()) {
    if (request.letters == anova::LetterStyle::kNumbered) {
      notes.push_back("Médias com o mesmo grupo (a1, a2...) não diferem entre si pelo teste de " +
                      TestName(m.test) + " a " +
                      WithSeparator(GeneralText(m.alpha * 100, 6), separator) + "%.");
    } else {
      std::string note = comparisons::LettersFootnote(m.test, m.alpha, separator);
      // Trims the line ends closing the footnote, since each note is an entry of its own. If the
      // text were only line ends, find_last_not_of would give npos, npos + 1 wraps to 0, and the
      // whole string would be erased.
      note.erase(note.find_last_not_of("\r\n") + 1);
      notes.push_back(note);
    }
  }
  notes.push_back(m.adjusted ? "Barras: erro padrão da média ajustada."
                             : "Barras: erro padrão da média (QM do erro: " + m.errorName + ").");
  return notes;
}

std::optional<Chart> MeansChart(const AnovaRequest& request, const AnovaTable& pair, int line,
                                char separator, std::string& reason) {
  Chart chart;
  chart.y.title = PairTitle(pair);
  chart.y.includeZero = true;
  // The unsplit comparison wins when there is one: a bar per level at x = 0, 1, 2..., matching the
  // index of its label in the categories. The split layout below is reached only without it.
  if (const LevelMeans* m = SourceMeans(pair, line, 0)) {
    chart.title = "Médias de " + m->factor + " (" + TestName(m->test) + ")";
    chart.x.title = m->factor;
    chart.x.categories = m->labels;
    const std::vector<std::string> letters = GroupLabelsByLevel(*m, request.letters);
    for (std::size_t i = 0; i < m->means.size(); ++i) {
      chart.bars.push_back({static_cast<double>(i), static_cast<double>(m->means[i]),
                            StandardErrorOf(*m, i), letters[i], 0});
    }
    chart.notes = MeansNotes(request, *m, separator);
    return chart;
  }
  // A split: one group of bars per combination, the split factor's levels along the
  // axis, each combination's letters its own.
  std::vector<const LevelMeans*> splits;
  for (const LevelMeans& m : pair.comparisons) {
    if (m.line != line || m.splitCode == 0 || m.means.empty()) continue;
    // The first split found fixes the option, and splits with another option are left out, so the
    // title and notes taken from the first one hold for the whole chart.
    if (!splits.empty() && m.option != splits.front()->option) continue;
    splits.push_back(&m);
  }
  if (splits.empty()) {
    reason = "a fonte " + request.Source(line).line +
             " não tem teste de médias: escolha um (Tukey, SNK...) para o gráfico de médias";
    return std::nullopt;
  }
  // The combinations along the axis, and in each a bar per level of the split factor,
  // so that the letters compare bars that stand together.
  const LevelMeans& first = *splits.front();
  chart.title = "Médias de " + first.factor + " em cada combinação (" + TestName(first.test) + ")";
  std::map<std::string, std::size_t> shadeOf;
  for (const LevelMeans* m : splits) {
    chart.x.categories.push_back(m->within.empty() ? "/" + std::to_string(m->splitCode)
                                                   : m->within);
    for (const std::string& label : m->labels) {
      // Shades are numbered in the order labels are first met over all the splits. emplace does
      // nothing for a known label, so a level has the same shade in each combination even where
      // some combinations lack other levels.
      if (shadeOf.emplace(label, chart.shadeNames.size()).second) {
        chart.shadeNames.push_back(first.factor + " = " + label);
      }
    }
  }
  // The number of shades must be final before a bar is placed, which is why the splits are walked
  // once for the labels and again for the bars.
  const double shades = static_cast<double>(chart.shadeNames.size());
  for (std::size_t g = 0; g < splits.size(); ++g) {
    const LevelMeans& m = *splits[g];
    const std::vector<std::string> letters = GroupLabelsByLevel(m, request.letters);
    for (std::size_t i = 0; i < m.means.size(); ++i) {
      // Each shade has a fixed slot in its group, centred on the group's position g. With 3 shades
      // and a barWidth of 0.6 the offsets are -0.2, 0 and 0.2; a level missing from a combination
      // leaves its slot empty and the other bars do not move.
      const std::size_t shade = shadeOf[m.labels[i]];
      const double offset =
          (static_cast<double>(shade) - (shades - 1) / 2) * chart.barWidth / shades;
      chart.bars.push_back({static_cast<double>(g) + offset, static_cast<double>(m.means[i]),
                            StandardErrorOf(m, i), letters[i], static_cast<int>(shade)});
    }
  }
  chart.notes = MeansNotes(request, first, separator);
  chart.notes.insert(chart.notes.begin(), "Letras comparam as médias de " + first.factor +
                                              " dentro de cada combinação.");
  return chart;
}

// The levels of a model column in the analysis' order, and each record's code.
struct Levels {
  std::vector<std::string> labels;
  const std::vector<std::uint32_t>* codes = nullptr;
};
Levels LevelsOf(const anova::WorkingData& data, const std::string& name, char separator) {
  Levels out;
  const long column = data.ColumnOfName(name);
  // An unknown column leaves codes null, which callers test before using the labels.
  if (column < 0) return out;
  const anova::FactorCoding& coding = data.Coding(static_cast<std::size_t>(column));
  for (const anova::LevelValue& v : coding.levels) out.labels.push_back(v.Label(separator));
  // Points into the coding kept by the working data and is not a copy, so a Levels must not
  // outlive that data.
  out.codes = &coding.codes;
  return out;
}

std::optional<Chart> InteractionChart(Context& c, int line, char separator, std::string& reason) {
  const AnovaTable& pair = c.pair;
  const anova::ModelSource& source = c.request.Source(line);
  // Exactly two factors are needed: the first runs along the x axis and the second gives one
  // series per level.
  if (source.term.kind != anova::Term::Kind::Interaction || source.term.inner.size() != 2) {
    reason = "o gráfico de interação pede uma interação de dois fatores (A*B); " + source.line +
             " não é";
    return std::nullopt;
  }
  const anova::Response* analysed = c.Response(reason);
  if (analysed == nullptr) return std::nullopt;
  const Levels a = LevelsOf(c.Data(), source.term.inner[0], separator);
  const Levels b = LevelsOf(c.Data(), source.term.inner[1], separator);
  if (a.codes == nullptr || b.codes == nullptr) {
    reason = "um fator de " + source.line + " não está na tabela";
    return std::nullopt;
  }
  const std::size_t na = a.labels.size(), nb = b.labels.size();
  // The cells form a flat na by nb grid, row by row: levels i and j are at i * nb + j. With nb =
  // 2, codes 2 and 1 fall in cell 2 * 2 + 1 = 5. Sums are kept in Extended and narrowed to double
  // only once divided.
  std::vector<Extended> sum(na * nb, 0);
  std::vector<std::size_t> count(na * nb, 0);
  const anova::Response& response = *analysed;
  for (std::size_t r = 0; r < response.RecordCount(); ++r) {
    if (!response.Enters(r)) continue;
    const std::size_t cell = (*a.codes)[r] * nb + (*b.codes)[r];
    sum[cell] += response.Value(r);
    ++count[cell];
  }
  Chart chart;
  chart.title = "Interação " + source.line;
  chart.x.title = source.term.inner[0];
  chart.y.title = PairTitle(pair);
  chart.x.categories = a.labels;
  for (std::size_t j = 0; j < nb; ++j) {
    charts::Series s;
    s.name = source.term.inner[1] + " = " + b.labels[j];
    // The marker cycles through the enum values 1 to 4 and odd series are dashed, so j = 5 gets
    // marker 2 and a dashed line.
    s.marker = static_cast<charts::Marker>(1 + j % 4);
    s.dashed = j % 2 == 1;
    bool any = false;
    for (std::size_t i = 0; i < na; ++i) {
      const std::size_t n = count[i * nb + j];
      // A combination without records gets no point, which avoids dividing by zero and keeps a
      // false mean of 0 off the chart.
      if (n == 0) continue;
      s.points.push_back({static_cast<double>(i),
                          static_cast<double>(sum[i * nb + j] / static_cast<Extended>(n))});
      any = true;
    }
    if (any) chart.series.push_back(std::move(s));
  }
  chart.notes.push_back("Médias observadas das combinações de " + source.term.inner[0] + " e " +
                        source.term.inner[1] + ".");
  return chart;
}

bool RefusesResiduals(const AnovaTable& pair, std::string& reason) {
  if (pair.covariance || pair.lattice) {
    reason = "os resíduos do modelo com covariável ou látice não são desenhados";
    return true;
  }
  return false;
}

std::optional<Chart> ResidualChart(Context& c, bool qq, std::string& reason) {
  // Refused before Residuals is asked for, so no model is fitted for a chart that will not be
  // drawn.
  if (RefusesResiduals(c.pair, reason)) return std::nullopt;
  const anova::ModelResiduals* residuals = c.Residuals(reason);
  if (residuals == nullptr) return std::nullopt;
  const anova::ModelResiduals& fit = *residuals;
  Chart chart;
  charts::Series points;
  points.joined = false;
  points.marker = charts::Marker::kCircle;
  if (!qq) {
    chart.title = "Resíduos contra valores ajustados";
    chart.x.title = "Valores ajustados";
    chart.y.title = "Resíduos";
    chart.referenceY = 0;
    for (std::size_t r = 0; r < fit.residuals.size(); ++r) {
      if (std::isfinite(fit.residuals[r]))
        points.points.push_back({fit.fitted[r], fit.residuals[r]});
    }
  } else {
    std::vector<double> e;
    // Only finite residuals count towards n; the plotting positions must be spread over the values
    // actually plotted.
    for (const double v : fit.residuals) {
      if (std::isfinite(v)) e.push_back(v);
    }
    std::vector<unsigned long long> keys, scratch;
    // Everything below relies on e being in ascending order: e[i] is paired with the quantile of
    // rank i + 1, and the quartiles are read by index.
    RadixSort(e, keys, scratch);
    const double n = static_cast<double>(e.size());
    chart.title = "Gráfico normal (QQ) dos resíduos";
    chart.x.title = "Quantis da normal padrão";
    chart.y.title = "Resíduos";
    // Blom's positions, (i − 3/8)/(n + 1/4), as most programs plot them.
    const auto position = [&](std::size_t i) {
      // The position lies strictly between 0 and 1 for each rank, so the quantile is finite. With
      // n = 10 the smallest residual gets 0.625 / 10.25 = 0.061, a quantile of about -1.55.
      return static_cast<double>(NormalQuantile((static_cast<double>(i + 1) - 0.375) / (n + 0.25)));
    };
    const std::size_t count = e.size();
    points.points.resize(count);
    if (count <= kThinnedFrom) {
      for (std::size_t i = 0; i < count; ++i) points.points[i] = {position(i), e[i]};
    } else {
      // Many residuals: the quantiles of the tails are computed each; between them,
      // at knots kQqKnot positions apart and on straight lines between the knots.
      // The quantile function is smooth there, and the error (under 1e-3 of a
      // standard deviation) is far below a printed mark.
      const std::size_t end = count - kQqTail;
      // Fills both tails in one pass. They do not overlap as long as count is at least twice
      // kQqTail.
      for (std::size_t i = 0; i < kQqTail; ++i) {
        points.points[i] = {position(i), e[i]};
        points.points[end + i] = {position(end + i), e[end + i]};
      }
      std::size_t knot = kQqTail;
      double at = position(knot);
      while (knot < end) {
        // The last interval is cut short at end, whose quantile is the one the upper tail starts
        // with, so the two parts meet. With count = 10050, end is 9050: the knots run 1000, 1064,
        // ..., 9000, and the last step covers 50 positions instead of 64.
        const std::size_t next = std::min(knot + kQqKnot, end);
        const double then = position(next);
        for (std::size_t i = knot; i < next; ++i) {
          const double t = static_cast<double>(i - knot) / static_cast<double>(next - knot);
          points.points[i] = {at + (then - at) * t, e[i]};
        }
        knot = next;
        // The right knot becomes the next left one, so each knot's quantile is computed once.
        at = then;
      }
    }
    // The line through the quartiles.
    if (e.size() >= 4) {
      auto quantile = [&](double p) {
        // Interpolates between neighbouring order statistics: for n = 10 and p = 0.25, h is 2.25
        // and the result is e[2] plus a quarter of the step to e[3].
        const double h = (n - 1) * p;
        const auto lo = static_cast<std::size_t>(std::floor(h));
        const std::size_t hi = std::min(lo + 1, e.size() - 1);
        return e[lo] + (h - static_cast<double>(lo)) * (e[hi] - e[lo]);
      };
      // The standard normal has its quartiles at -z and z, so the line rises by the interquartile
      // range over a width of 2z, about 1.349. Residual quartiles of -2 and 2 give a slope of
      // about 2.97 through the origin.
      const double z = static_cast<double>(NormalQuantile(0.75));
      const double slope = (quantile(0.75) - quantile(0.25)) / (2 * z);
      const double middle = (quantile(0.75) + quantile(0.25)) / 2;
      // The plotting positions are symmetric about 1/2, so the first quantile is the negative of
      // the last and the line from -reach to reach spans exactly the plotted quantiles.
      const double reach = points.points.empty() ? 3 : std::fabs(points.points.front().x);
      charts::Series line;
      line.points = {{-reach, middle - slope * reach}, {reach, middle + slope * reach}};
      line.dashed = true;
      chart.series.push_back(std::move(line));
    }
  }
  if (points.points.size() > kThinnedFrom) points.points = ThinnedPoints(points.points);
  // The points go in front, so they are the first series whether or not a quartile line was added
  // before them.
  chart.series.insert(chart.series.begin(), std::move(points));
  return chart;
}

// Quantile by linear interpolation between order statistics (type 7).
// By selection, not sorting (v is reordered): a level's values are many at 10^6
// records, and the box needs three order statistics of them.
double SelectedQuantile(std::vector<double>& v, double p) {
  // v must not be empty, since size() - 1 would wrap around; BoxChart skips empty levels for this
  // reason.
  const double h = static_cast<double>(v.size() - 1) * p;
  const auto lo = static_cast<std::size_t>(std::floor(h));
  const auto at = v.begin() + static_cast<std::ptrdiff_t>(lo);
  std::nth_element(v.begin(), at, v.end());
  if (lo + 1 >= v.size()) return *at;
  // nth_element leaves nothing smaller than *at behind it, so the least value of that part is the
  // next order statistic. For 6 values and p = 0.25, h is 1.25 and the result lies a quarter of
  // the way from the second smallest to the third.
  const double next = *std::min_element(at + 1, v.end());
  return *at + (h - static_cast<double>(lo)) * (next - *at);
}

std::optional<Chart> BoxChart(Context& c, int line, char separator, std::string& reason) {
  const AnovaTable& pair = c.pair;
  const anova::ModelSource& source = c.request.Source(line);
  if (source.term.kind != anova::Term::Kind::Factor || source.term.inner.size() != 1) {
    reason = "o gráfico de caixas pede uma fonte de um só fator; " + source.line + " não é";
    return std::nullopt;
  }
  const anova::Response* analysed = c.Response(reason);
  if (analysed == nullptr) return std::nullopt;
  const Levels levels = LevelsOf(c.Data(), source.term.inner[0], separator);
  if (levels.codes == nullptr) {
    reason = "o fator " + source.line + " não está na tabela";
    return std::nullopt;
  }
  std::vector<std::vector<double>> values(levels.labels.size());
  const anova::Response& response = *analysed;
  for (std::size_t r = 0; r < response.RecordCount(); ++r) {
    if (response.Enters(r)) {
      values[(*levels.codes)[r]].push_back(static_cast<double>(response.Value(r)));
    }
  }
  Chart chart;
  chart.title = PairTitle(pair) + " por " + source.term.inner[0];
  chart.x.title = source.term.inner[0];
  chart.y.title = PairTitle(pair);
  chart.x.categories = levels.labels;
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::vector<double>& v = values[i];
    // An empty level keeps its category on the axis but gets no box; x is the level's index, so
    // the other boxes stay under their own labels.
    if (v.empty()) continue;
    charts::Box box;
    box.x = static_cast<double>(i);
    // Each call reorders v but keeps its values, so the three can run one after another on the
    // same vector.
    box.lowerQuartile = SelectedQuantile(v, 0.25);
    box.median = SelectedQuantile(v, 0.5);
    box.upperQuartile = SelectedQuantile(v, 0.75);
    // Tukey's whiskers: the furthest values within 1.5 interquartile ranges.
    const double reach = 1.5 * (box.upperQuartile - box.lowerQuartile);
    // Whiskers start at the quartiles and only move outwards, so they never end inside the box.
    // For 1, 2, 3, 100 the quartiles are 1.75 and 27.25 and the reach is 38.25: 100 is an outlier,
    // and the upper whisker stays at 27.25 although the largest value kept is 3.
    box.lowerWhisker = box.lowerQuartile;
    box.upperWhisker = box.upperQuartile;
    for (const double x : v) {
      if (x < box.lowerQuartile - reach || x > box.upperQuartile + reach) {
        box.outliers.push_back(x);
      } else {
        box.lowerWhisker = std::min(box.lowerWhisker, x);
        box.upperWhisker = std::max(box.upperWhisker, x);
      }
    }
    // The selections above left v in no useful order, so the outliers are sorted to give the same
    // list whatever the order of the records.
    std::sort(box.outliers.begin(), box.outliers.end());
    chart.boxes.push_back(std::move(box));
  }
  chart.notes.push_back("Caixas: quartis e mediana; hastes até " + WithSeparator("1.5", separator) +
                        " vez a amplitude interquartil; pontos além delas.");
  return chart;
}

std::string SignedTerm(Extended b, const std::string& term, char separator, bool first) {
  // The number is written without its sign because the sign goes into the joining text: -1.5 with
  // term x gives " - 1.5 x" after another term, but "-1.5 x" when it comes first.
  std::string number = WithSeparator(GeneralText(std::fabs(b), 6), separator);
  std::string out = first ? (b < 0 ? "-" : "") : (b < 0 ? " - " : " + ");
  out += number;
  if (!term.empty()) out += " " + term;
  return out;
}

std::optional<Chart> RegressionChart(const AnovaRequest& request, const AnovaTable& pair, int line,
                                     char separator, std::string& reason) {
  const anova::LevelRegressionEstimate* e = nullptr;
  for (const auto& r : pair.regressions) {
    // Only the unsplit regression of the source is drawn; regressions within a split carry a
    // nonzero splitCode and are passed over.
    if (r.line == line && r.splitCode == 0) {
      e = &r;
      break;
    }
  }
  if (e == nullptr || e->x.empty()) {
    reason = "a fonte " + request.Source(line).line +
             " não tem regressão nos níveis: escolha os termos para o gráfico de regressão";
    return std::nullopt;
  }
  Chart chart;
  chart.title = "Regressão de " + PairTitle(pair) + " em " + e->factor;
  chart.x.title = e->factor;
  chart.y.title = PairTitle(pair);
  charts::Series means;
  means.name = "Médias";
  means.joined = false;
  means.marker = charts::Marker::kCircle;
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (std::size_t i = 0; i < e->x.size(); ++i) {
    const double x = static_cast<double>(e->x[i]);
    means.points.push_back({x, static_cast<double>(e->means[i])});
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  charts::Series curve;
  curve.name = "Modelo ajustado";
  // Inclusive at both ends, so the curve has kCurvePoints + 1 points and reaches the first and
  // last level exactly as the means do: from 0 to 100, k = 50 gives x = 25.
  for (int k = 0; k <= kCurvePoints; ++k) {
    const double x = lo + (hi - lo) * k / kCurvePoints;
    Extended y = e->estimate.empty() ? 0 : e->estimate[0];
    bool defined = true;
    // estimate[0] is the constant, so the coefficient of termCodes[t] is estimate[t + 1]. The
    // second condition stops the loop when there are fewer estimates than terms.
    for (std::size_t t = 0; t < e->termCodes.size() && t + 1 < e->estimate.size(); ++t) {
      const auto v = comparisons::EvaluateTerm(e->termCodes[t], static_cast<Extended>(x));
      if (!v) {
        defined = false;
        break;
      }
      y += e->estimate[t + 1] * *v;
    }
    // Where a term has no value at x the point is kept with a NaN y, so no made-up height enters
    // the curve.
    curve.points.push_back({x, defined ? static_cast<double>(y) : kNaN});
  }
  std::string equation = "y = ";
  for (std::size_t t = 0; t < e->estimate.size(); ++t) {
    // Here terms is indexed like estimate, with entry 0 belonging to the constant, unlike
    // termCodes above, which starts at the first real term.
    equation += SignedTerm(e->estimate[t], t == 0 ? "" : e->terms[t], separator, t == 0);
  }
  chart.notes.push_back(equation + "   R² = " + PlacesText(e->r2, 2, separator) + " %");
  chart.series.push_back(std::move(curve));
  chart.series.push_back(std::move(means));
  return chart;
}

}  // namespace

std::string_view ChartKindName(ChartKind kind) {
  switch (kind) {
    case ChartKind::kMeans:
      return "means";
    case ChartKind::kInteraction:
      return "interaction";
    case ChartKind::kResiduals:
      return "residuals";
    case ChartKind::kQq:
      return "qq";
    case ChartKind::kBox:
      return "box";
    case ChartKind::kRegression:
      return "regression";
  }
  return "";
}

std::optional<ChartKind> ChartKindOfName(std::string_view name) {
  // Names are compared exactly, case included, against ChartKindName, so the spellings live in one
  // place. A new kind must be added to this list as well, or its name will not be recognised.
  for (const ChartKind k : {ChartKind::kMeans, ChartKind::kInteraction, ChartKind::kResiduals,
                            ChartKind::kQq, ChartKind::kBox, ChartKind::kRegression}) {
    if (ChartKindName(k) == name) return k;
  }
  return std::nullopt;
}

bool ChartNeedsSource(ChartKind kind) {
  // Written as an exclusion, so a kind added later needs a source line unless it is named here.
  return kind != ChartKind::kResiduals && kind != ChartKind::kQq;
}

// Lays a grid over the range of the points and keeps the first point met in each cell, in input
// order and with its own coordinates. The result has at most (cells + 1) squared points however
// many come in.
std::vector<Point> ThinnedPoints(const std::vector<Point>& points, std::size_t cells) {
  double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;
  for (const Point& p : points) {
    xlo = std::min(xlo, p.x);
    xhi = std::max(xhi, p.x);
    ylo = std::min(ylo, p.y);
    yhi = std::max(yhi, p.y);
  }
  // A scale of 0 puts all the points in one column or row when they share a coordinate, instead of
  // dividing by zero.
  const double xs = xhi > xlo ? static_cast<double>(cells) / (xhi - xlo) : 0;
  const double ys = yhi > ylo ? static_cast<double>(cells) / (yhi - ylo) : 0;
  // One more cell per side than cells, because the largest value scales to cells itself: with 4
  // cells over 0 to 10 the scale is 0.4 and x = 10 falls in index 4. The min below catches a
  // rounding just past that.
  std::vector<bool> taken((cells + 1) * (cells + 1), false);
  std::vector<Point> out;
  for (const Point& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    const auto i = static_cast<std::size_t>((p.x - xlo) * xs);
    const auto j = static_cast<std::size_t>((p.y - ylo) * ys);
    const std::size_t cell = std::min(i, cells) * (cells + 1) + std::min(j, cells);
    if (taken[cell]) continue;
    taken[cell] = true;
    out.push_back(p);
  }
  return out;
}

ChartSource MakeChartSource(const anova::AnovaRequest& request, const anova::AnovaResult& result,
                            const Table& table, char decimalSeparator) {
  // The model recorded in the result is preferred to the request, and the names gathered below
  // come from whichever was chosen.
  ChartSource out{result.analysedModel ? *result.analysedModel : request, result, Table(),
                  decimalSeparator};
  std::vector<std::string> names;
  for (const anova::ModelSource& s : out.model.sources) {
    for (const std::string& n : s.term.AllNames()) names.push_back(n);
  }
  for (const anova::AnovaTable& t : result.tables) names.push_back(t.response);
  std::unordered_set<std::string> seen;
  const std::size_t records = table.RecordCount();
  for (const std::string& name : names) {
    const long c = table.FindColumn(name);
    // Names repeat, as a factor usually occurs in several sources, and seen lets each be copied
    // once. Names that are not columns of the table are skipped; a chart that needs one later
    // reports it missing.
    if (c < 0 || !seen.insert(name).second) continue;
    const auto column = static_cast<std::size_t>(c);
    if (table.IsNumeric(column)) {
      const std::size_t to = out.data.AddNumericColumn(name);
      out.data.ResizeRecords(records);
      std::vector<double> values(records);
      std::vector<std::uint8_t> nulls(records);
      for (std::size_t r = 0; r < records; ++r) {
        nulls[r] = table.IsNull(column, r) ? 1 : 0;
        // A null is stored as 0 with its flag set, so the table's number is not read for a record
        // that has none.
        values[r] = nulls[r] ? 0 : table.Number(column, r);
      }
      out.data.AssignNumbers(to, std::move(values), std::move(nulls));
    } else if (table.IsText(column)) {
      const std::size_t to = out.data.AddTextColumn(name, table.TextLength(column));
      out.data.ResizeRecords(records);
      for (std::size_t r = 0; r < records; ++r) {
        if (!table.IsNull(column, r)) out.data.SetText(to, r, table.Text(column, r));
      }
    }
  }
  return out;
}

namespace {

std::optional<Chart> ChartOf(const ChartChoice& choice, Context& c, char separator,
                             std::string& reason) {
  const AnovaRequest& request = c.request;
  if (ChartNeedsSource(choice.kind) && (choice.line < 1 || choice.line >= request.SourceCount() ||
                                        request.Source(choice.line).IsError())) {
    reason = "o gráfico pede uma fonte do modelo que não seja linha de erro";
    return std::nullopt;
  }
  switch (choice.kind) {
    case ChartKind::kMeans:
      return MeansChart(request, c.pair, choice.line, separator, reason);
    case ChartKind::kInteraction:
      return InteractionChart(c, choice.line, separator, reason);
    case ChartKind::kResiduals:
      return ResidualChart(c, false, reason);
    case ChartKind::kQq:
      return ResidualChart(c, true, reason);
    case ChartKind::kBox:
      return BoxChart(c, choice.line, separator, reason);
    case ChartKind::kRegression:
      return RegressionChart(request, c.pair, choice.line, separator, reason);
  }
  return std::nullopt;
}

}  // namespace

AnalysisCharts::AnalysisCharts(const AnovaRequest& model, const anova::AnovaResult& result,
                               const Table& table, char decimalSeparator,
                               const anova::WorkingData* data)
    : result_(result),
      decimalSeparator_(decimalSeparator),
      shared_(std::make_unique<Shared>(model, table, data)),
      pairs_(result.tables.size()) {}

// Defined here, where Shared is complete, because the unique_ptr to it cannot be destroyed where
// the type is only declared.
AnalysisCharts::~AnalysisCharts() = default;

std::optional<Chart> AnalysisCharts::Make(const ChartChoice& choice, std::size_t pair,
                                          std::string& reason) {
  if (pair >= result_.tables.size()) {
    reason = "a análise não tem variável analisada";
    return std::nullopt;
  }
  // pairs_ has one state per table under the same index, so repeated calls for a pair find its
  // response and fit again, and the shared data serves all pairs.
  Context c{shared_->request, result_.tables[pair], *shared_, pairs_[pair]};
  return ChartOf(choice, c, decimalSeparator_, reason);
}

std::optional<Chart> AnalysisChart(const ChartChoice& choice, const AnovaRequest& request,
                                   const AnovaTable& pair, const Table& table,
                                   char decimalSeparator, std::string& reason) {
  // The caches are local and vanish on return, so each call that needs the records codes the
  // factors again; several charts of one analysis are cheaper through AnalysisCharts.
  AnalysisCharts::Shared shared(request, table, nullptr);
  AnalysisCharts::PairState state;
  Context c{request, pair, shared, state};
  return ChartOf(choice, c, decimalSeparator, reason);
}

}  // namespace ondrel::publication
