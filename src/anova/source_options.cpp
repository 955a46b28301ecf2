/*
 * Fills, checks and gives back the options attached to the model's sources, with the request as
 * the shared state. BeginSlot appends an empty option and returns its number, OpenSlot clears its
 * complex variance and says whether to ask for one, and StoreSlot writes the choices. If the user
 * backs out, ReleaseSlot drops the last option, so it must follow its own BeginSlot before another
 * is appended. The remaining functions turn typed text into checked values.
 */
#include "anova/source_options.h"

#include <algorithm>
#include <cmath>

#include "anova/model_language.h"
#include "core/number_text.h"

namespace ondrel::anova {
std::optional<Extended> ReadLocaleNumber(std::string_view text, char decimalSeparator) {
  // Both "." and "," are read whatever the locale's: 150.5 typed by a user whose
  // separator is the comma is still one hundred and fifty and a half.
  if (decimalSeparator == '.' || decimalSeparator == ',') return ParseTypedNumber(text);
  // With any other separator a "." is refused, since after the replacement below it would pass for
  // the decimal mark. With an apostrophe as separator, "3'5" is read as 3.5.
  if (text.find('.') != std::string_view::npos) return std::nullopt;
  std::string s(text);
  std::replace(s.begin(), s.end(), decimalSeparator, '.');
  return ParseTypedNumber(s);
}

void OpenSourceOptions(AnovaRequest& request) {
  for (auto& source : request.sources) source.options.clear();
  request.assumptionLines.clear();
}

void AskAssumptions(AnovaRequest& request, int j) {
  if (j < 1 || j >= request.SourceCount()) return;
  auto& lines = request.assumptionLines;
  if (std::find(lines.begin(), lines.end(), j) == lines.end()) lines.push_back(j);
}

SlotStart BeginSlot(AnovaRequest& request, int j) {
  SlotStart start;
  ModelSource& source = request.Source(j);
  if (source.options.size() >= static_cast<std::size_t>(kMaxSlots)) {
    start.message = kSlotLimitMessage;
    return start;
  }
  if (source.IsError()) {
    start.message = kErrorLineNoTestMessage;
    return start;
  }
  source.options.emplace_back();
  start.slot = static_cast<int>(source.options.size());
  return start;
}

void ReleaseSlot(AnovaRequest& request, int j) {
  auto& options = request.Source(j).options;
  if (!options.empty()) options.pop_back();
}

std::vector<std::string> SplitFactorList(const AnovaRequest& request, int j,
                                         const std::vector<std::string>& fields,
                                         bool* unknownName) {
  const auto& names = request.Source(j).distinctNames;
  // A null unknownName skips the check. The names come back whole even when one is unknown, and a
  // split position counts from 1 in this list.
  if (unknownName) {
    *unknownName = false;
    for (const auto& n : names) {
      if (std::find(fields.begin(), fields.end(), n) == fields.end()) *unknownName = true;
    }
  }
  return names;
}

bool AsksComplexVariance(const AnovaRequest& request, int j) {
  const SourceKind kind = request.Source(j).kind;
  // Two error lines are the least that can work, because ValidateComplexVariance demands two
  // different orders within the error count.
  return (kind == SourceKind::kInteraction || kind == SourceKind::kNested) &&
         request.ErrorCount() >= 2;
}

bool OpenSlot(AnovaRequest& request, int j, int k) {
  // Cleared before the question is put, so that answering No cannot leave a variance from an
  // earlier opening in force.
  request.Option(j, k).complexVariance.reset();
  return AsksComplexVariance(request, j);
}

void StoreComplexVariance(AnovaRequest& request, int j, int k, const ComplexVariance& variance) {
  request.Option(j, k).complexVariance = variance;
}

std::optional<Extended> ReadKWaller(std::string_view text, char decimalSeparator) {
  const auto v = ReadLocaleNumber(text, decimalSeparator);
  // The negated comparison also turns away a NaN, which *v <= 1 would let through. Exactly 1 is
  // refused.
  if (!v || !(*v > 1)) return std::nullopt;
  return v;
}

std::string StoreSlot(AnovaRequest& request, int j, int k, TestCode code, Extended alpha,
                      int splitPosition) {
  SourceOption& option = request.Option(j, k);
  // Stored before the split factor is checked: when that check fails, the option has the new alpha
  // but keeps its former test and split factor.
  option.alpha = alpha;
  const SourceKind kind = request.Source(j).kind;
  if (kind == SourceKind::kFactor || kind == SourceKind::kError) {
    // These lines do not use a complex variance. Interaction and nested lines keep the one stored
    // since OpenSlot.
    option.complexVariance.reset();
    option.test = code;
    return {};
  }
  if (splitPosition < 1) return kNoSplitFactorMessage;
  option.splitFactor = splitPosition;
  option.test = code;
  return {};
}

std::optional<ComplexVariance> ValidateComplexVariance(std::string_view qmea, std::string_view qmeb,
                                                       std::string_view b, std::string_view k,
                                                       int errorCount) {
  const auto a = ParseTypedNumber(qmea);
  const auto e = ParseTypedNumber(qmeb);
  const auto vb = ParseTypedNumber(b);
  const auto vk = ParseTypedNumber(k);
  if (!a || !e || !vb || !vk) return std::nullopt;
  // Whole numbers, halves to even.
  const Extended orderA = std::nearbyint(*a);
  const Extended orderB = std::nearbyint(*e);
  ComplexVariance v;
  v.b = std::nearbyint(*vb);
  v.k = std::nearbyint(*vk);
  // Orders below 1 name no error line, and k = 0 divides by zero: both refused.
  if (orderA > errorCount || orderB > errorCount || orderA == orderB || orderA < 1 || orderB < 1 ||
      v.k == 0) {
    return std::nullopt;
  }
  // Converted only after the range test, since an order too large for int has no defined
  // conversion.
  v.errorA = static_cast<int>(orderA);
  v.errorB = static_cast<int>(orderB);
  return v;
}

// Names match exactly, case included, so "Tukey" is unknown. "none" is a known name and returns
// kNoTest, which callers must keep apart from nullopt.
std::optional<TestCode> TestCodeOfName(std::string_view name) {
  static constexpr std::pair<std::string_view, TestCode> kNames[] = {
      {"none", kNoTest},
      {"tukey", kTukey},
      {"snk", kSnk},
      {"bonferroni", kBonferroni},
      {"lsd", kLsd},
      {"scott-knott", kScottKnott},
      {"contrasts", kContrasts},
      {"regression", kRegression},
      {"waller-duncan", kWallerDuncan},
      {"duncan", kDuncan},
      {"scheffe", kScheffe},
      {"dunnett", kDunnett}};
  for (const auto& [n, code] : kNames) {
    if (n == name) return code;
  }
  return std::nullopt;
}

}  // namespace ondrel::anova
