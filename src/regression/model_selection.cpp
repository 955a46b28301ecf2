#include <algorithm>
#include <limits>
#include <optional>

#include "regression/regression_run.h"

namespace ondrel::regression {
namespace {

const std::string kDashes(80, '-');

// F values equal to twelve digits are ties (the later term wins them): the same
// column typed twice must not be told apart by rounding.
constexpr Extended kTie = 1e-12L;
bool AtMost(Extended f, Extended limit) {
  return f <= limit * (1 + kTie);
}
bool AtLeast(Extended f, Extended limit) {
  return f >= limit * (1 - kTie);
}

// Partial F of a term in a fitted model, judged against the model's own error mean
// square (F <= 0 taken as 1e-9), and its probability, which is computed only on
// demand: it is by far the costly part, and a term whose F cannot win is never asked.
// Without error degrees of freedom a term has no probability: it can neither enter nor
// be judged for removal.
struct PartialTest {
  bool defined = false;
  Extended f = 0;
};
PartialTest PartialF(const FitStatistics& s, std::size_t i) {
  PartialTest t;
  if (!s.mseDefined) return t;
  t.defined = true;
  t.f = s.typeII[i] / s.mse;
  if (t.f <= 0) t.f = 1e-9L;
  return t;
}
Extended Probability(const Fit& fit, const PartialTest& t) {
  return *FProbability(t.f, 1, fit.dfE);
}

// The term to remove: among those whose probability passes the stay level (strictly
// in backward elimination, or reaching it in stepwise), the smallest F, ties to the
// later term.
std::optional<std::size_t> WeakestTerm(const Fit& fit, const FitStatistics& s, Extended stay,
                                       bool strict) {
  std::optional<std::size_t> out;
  Extended lowest = std::numeric_limits<Extended>::infinity();
  for (std::size_t i = 1; i < fit.Pivots(); ++i) {
    const PartialTest t = PartialF(s, i);
    if (!t.defined || !AtMost(t.f, lowest)) continue;
    const Extended p = Probability(fit, t);
    if (strict ? stay < p : stay <= p) {
      lowest = t.f;
      out = i - 1;
    }
  }
  return out;
}

class Selection {
 public:
  Selection(const Table& table, const PreparedModel& model, std::size_t response,
            const DataFactor& factor, const SelectionRequest& request, Extended stay,
            Extended entry, Report& report)
      : table_(table),
        model_(model),
        response_(response),
        factor_(factor),
        request_(request),
        stay_(stay),
        entry_(entry),
        report_(report) {}

  std::vector<std::size_t> Backward() {
    const std::size_t p = model_.terms.size();
    std::vector<std::size_t> current(p);
    for (std::size_t i = 0; i < p; ++i) current[i] = i;
    Line("Backward selection procedure - Passo 0");
    Line();
    for (std::size_t k = 1; k <= p; ++k) {
      const Fit fit = FitSubset(factor_, current);
      const FitStatistics s = Statistics(fit, true);
      StepReport(fit, s);
      // The weakest term whose probability exceeds the stay level; equal F values go
      // to the later term.
      const std::optional<std::size_t> out = WeakestTerm(fit, s, stay_, true);
      if (!out) break;
      Line("Passo " + std::to_string(k));
      Line("Variável " + Text(current[*out]) + " deve sair do modelo a");
      Line(request_.stayText + " de probabilidade");
      Line(kDashes);
      Line();
      current.erase(current.begin() + static_cast<long>(*out));
      if (current.empty()) break;
    }
    return current;
  }

  std::vector<std::size_t> Forward(bool stepwise) {
    const std::size_t p = model_.terms.size();
    std::vector<std::size_t> current;
    std::vector<bool> entered(p, false);
    Line("Forward selection procedure - Passo 0");
    Line();
    for (std::size_t k = 1; k <= p; ++k) {
      std::optional<std::size_t> best;
      Extended bestF = -1;
      for (std::size_t c = 0; c < p; ++c) {
        if (entered[c]) continue;
        std::vector<std::size_t> trial = current;
        trial.push_back(c);
        const Fit fit = FitSubset(factor_, trial);
        const PartialTest t = PartialF(Statistics(fit, true), fit.Pivots() - 1);
        if (t.defined && AtLeast(t.f, bestF) && Probability(fit, t) <= entry_) {
          bestF = t.f;
          best = c;
        }
      }
      Line("Passo " + std::to_string(k - 1));
      if (!best) {
        Line("Nenhuma outra variável alcançou o nível de significância ");
        Line("(" + request_.entryText + ") para entrar no modelo!");
        break;
      }
      Line("Variável " + Text(*best) + " deve entrar no modelo a ");
      Line(request_.entryText + " de significância! ");
      Line();
      Line();
      current.push_back(*best);
      entered[*best] = true;
      if (stepwise) RemoveWeakTerms(current, k);
      const Fit fit = FitSubset(factor_, current);
      StepReport(fit, Statistics(fit, true));
    }
    return current;
  }

 private:
  // Stepwise removal after an entry: the weakest term at or above the stay level
  // leaves, again and again. A removed term never comes back. When the model empties,
  // the step report that follows is that of the intercept alone.
  void RemoveWeakTerms(std::vector<std::size_t>& current, std::size_t k) {
    while (!current.empty()) {
      const Fit fit = FitSubset(factor_, current);
      const std::optional<std::size_t> out = WeakestTerm(fit, Statistics(fit, true), stay_, false);
      if (!out) return;
      Line("Passo " + std::to_string(k - 1));
      Line("Variável " + Text(current[*out]) + " deve sair do modelo a ");
      Line(request_.stayText + " de significância! ");
      Line();
      Line();
      current.erase(current.begin() + static_cast<long>(*out));
    }
  }

  void StepReport(const Fit& fit, const FitStatistics& s) {
    std::vector<std::string> texts;
    for (const std::size_t t : fit.terms) texts.push_back(Text(t));
    WriteHeader(report_, table_.Name(response_), texts, factor_.skipped, factor_.n,
                factor_.notFinite);
    WriteAnalysisOfVariance(report_, fit, s, request_.decimalSeparator);
    WriteSumsOfSquares(report_, fit, s, false);
    Closing();
    WriteEstimates(report_, fit, s);
    Closing();
  }
  void Closing() {
    Line(kDashes);
    Line();
    Line();
    Line();
  }
  const std::string& Text(std::size_t term) const { return model_.terms[term].text; }
  void Line(const std::string& s = {}) { report_.AppendLine(s); }

  const Table& table_;
  const PreparedModel& model_;
  std::size_t response_;
  const DataFactor& factor_;
  const SelectionRequest& request_;
  Extended stay_, entry_;
  Report& report_;
};

}  // namespace

SelectionOutcome RunSelection(const Table& table, const SelectionRequest& request, Report& report) {
  SelectionOutcome out;
  const auto stay = ParseLevel(request.stayText);
  const auto entry = ParseLevel(request.entryText);
  const bool needStay = request.method != SelectionMethod::kForward;
  const bool needEntry = request.method != SelectionMethod::kBackward;
  if ((needStay && !stay) || (needEntry && !entry)) {
    out.messages.push_back(kLevelMessage);
    return out;
  }
  const PreparedModel model = PrepareModel(table, request.terms, request.responses);
  if (!model.ok) {
    out.messages.push_back(model.message);
    return out;
  }
  out.ok = true;
  for (const std::size_t response : model.responses) {
    FactorResult built =
        BuildFactor(table, model.terms, response, FactorRoute::kBySize, request.progress);
    if (!built.ok || built.factor.n == 0) {
      out.messages.push_back(built.ok ? "Nenhum registro com todas as células preenchidas "
                                        "para a variável " +
                                            table.Name(response) + "."
                                      : built.message);
      out.ok = false;
      if (out.messages.back() == kCancelledMessage) break;
      continue;
    }
    Selection selection(table, model, response, built.factor, request, stay.value_or(0.05L),
                        entry.value_or(0.05L), report);
    std::vector<std::size_t> final;
    switch (request.method) {
      case SelectionMethod::kBackward:
        final = selection.Backward();
        break;
      case SelectionMethod::kForward:
        final = selection.Forward(false);
        break;
      case SelectionMethod::kStepwise:
        final = selection.Forward(true);
        break;
    }
    std::vector<std::string> texts;
    for (const std::size_t t : final) texts.push_back(model.terms[t].text);
    out.finalModels.push_back(std::move(texts));
    out.finalResponses.push_back(table.Name(response));
  }
  return out;
}

}  // namespace ondrel::regression
