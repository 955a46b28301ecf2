#include "anova/source_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "anova/model_language.h"
#include "table/number_text.h"

namespace ondrel::anova {
namespace {

std::size_t U(int i) {
  return static_cast<std::size_t>(i);
}

}  // namespace

std::optional<Extended> ReadFieldNumber(std::string_view typed) {
  // A single decimal comma is the Portuguese user's way of writing the point.
  std::string withPoint;
  if (typed.find(',') != std::string_view::npos) {
    if (typed.find('.') != std::string_view::npos || typed.find(',') != typed.rfind(',')) {
      return std::nullopt;
    }
    withPoint.assign(typed);
    withPoint[withPoint.find(',')] = '.';
    typed = withPoint;
  }
  std::string_view text = typed;
  // The shape is the invariant number's; the value is read again in Extended so
  // that 0.01 is the Extended nearest 0.01, not a widened double.
  if (!ParseInvariantNumber(text)) return std::nullopt;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  long double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec == std::errc::result_out_of_range)
    return static_cast<Extended>(*ParseInvariantNumber(text));
  if (ec != std::errc()) return std::nullopt;
  return negative ? -v : v;
}

std::optional<Extended> ReadLocaleNumber(std::string_view text, char decimalSeparator) {
  // Both "." and "," are read whatever the locale's: 150.5 typed by a user whose
  // separator is the comma is still one hundred and fifty and a half.
  if (decimalSeparator == '.' || decimalSeparator == ',') return ReadFieldNumber(text);
  if (text.find('.') != std::string_view::npos) return std::nullopt;
  std::string s(text);
  std::replace(s.begin(), s.end(), decimalSeparator, '.');
  return ReadFieldNumber(s);
}

void OpenSourceOptions(AnovaStore& store) {
  for (int j = 1; j < store.nfv && j <= kMaxSources; ++j) {
    store.identifica_FV[U(j)] = KindOfLine(store.Line(j));
    store.Op_FV[U(j)][0] = 0;
  }
  if (store.nfv >= 1 && store.nfv <= kMaxSources) store.identifica_FV[U(store.nfv)] = kErrorLine;
}

SlotStart BeginSlot(AnovaStore& store, int j) {
  SlotStart start;
  if (store.Op_FV[U(j)][0] >= kMaxSlots) {
    start.message = kSlotLimitMessage;
    return start;
  }
  if (IsErrorLine(store.Line(j))) {
    start.message = kErrorLineNoTestMessage;
    return start;
  }
  start.slot = ++store.Op_FV[U(j)][0];
  return start;
}

void ReleaseSlot(AnovaStore& store, int j) {
  if (store.Op_FV[U(j)][0] > 0) --store.Op_FV[U(j)][0];
}

std::vector<std::string> SplitFactorList(const AnovaStore& store, int j, bool* unknownName) {
  auto names = DistinctNamesOfLine(store.Line(j));
  if (unknownName) {
    *unknownName = false;
    for (const auto& n : names) {
      if (std::find(store.ListBox_Variaveis.begin(), store.ListBox_Variaveis.end(), n) ==
          store.ListBox_Variaveis.end()) {
        *unknownName = true;
      }
    }
  }
  return names;
}

bool AsksComplexVariance(const AnovaStore& store, int j) {
  const std::uint8_t kind = KindOfLine(store.Line(j));
  return (kind == kInteractionLine || kind == kNestedLine) && store.num_erros >= 2;
}

bool OpenSlot(AnovaStore& store, int j, int k) {
  store.OP_VarComp[U(j)][U(k)].active = false;
  return AsksComplexVariance(store, j);
}

void StoreComplexVariance(AnovaStore& store, int j, int k, const VarCompOption& option) {
  store.OP_VarComp[U(j)][U(k)] = option;
  store.OP_VarComp[U(j)][U(k)].active = true;
}

AlphaReading ReadAlpha(std::string_view text) {
  AlphaReading r;
  if (const auto v = ReadFieldNumber(text)) {
    r.value = *v;
  } else {
    r.corrected = true;
  }
  return r;
}

std::optional<Extended> ReadKWaller(std::string_view text, char decimalSeparator) {
  const auto v = ReadLocaleNumber(text, decimalSeparator);
  if (!v || !(*v > 1)) return std::nullopt;
  return v;
}

std::string StoreSlot(AnovaStore& store, int j, int k, std::uint8_t code, Extended alpha,
                      int splitPosition) {
  store.alpha = alpha;
  store.Op_Alpha[U(j)][U(k)] = alpha;
  const std::uint8_t kind = KindOfLine(store.Line(j));
  if (kind == kFactorLine || kind == kErrorLine) {
    store.OP_VarComp[U(j)][U(k)].active = false;
    store.Op_FV[U(j)][U(k)] = code;
    return {};
  }
  if (splitPosition < 1) return kNoSplitFactorMessage;
  store.Op_FVC[U(j)][U(k)] = static_cast<std::uint8_t>(splitPosition);
  store.Op_FV[U(j)][U(k)] = code;
  return {};
}

std::optional<VarCompOption> ValidateComplexVariance(std::string_view qmea, std::string_view qmeb,
                                                     std::string_view b, std::string_view k,
                                                     int num_erros) {
  const auto a = ReadFieldNumber(qmea);
  const auto e = ReadFieldNumber(qmeb);
  const auto vb = ReadFieldNumber(b);
  const auto vk = ReadFieldNumber(k);
  if (!a || !e || !vb || !vk) return std::nullopt;
  VarCompOption o;
  // Whole numbers, halves to even.
  o.qmea_order = std::nearbyint(*a);
  o.qmeb_order = std::nearbyint(*e);
  o.b = std::nearbyint(*vb);
  o.k = std::nearbyint(*vk);
  // Orders below 1 name no error line, and k = 0 divides by zero: both refused.
  if (o.qmea_order > num_erros || o.qmeb_order > num_erros || o.qmea_order == o.qmeb_order ||
      o.qmea_order < 1 || o.qmeb_order < 1 || o.k == 0) {
    return std::nullopt;
  }
  o.active = true;
  return o;
}

std::optional<std::uint8_t> TestCodeOfName(std::string_view name) {
  static constexpr std::pair<std::string_view, std::uint8_t> kNames[] = {
      {"none", kNoTest},
      {"tukey", kTukey},
      {"snk", kSnk},
      {"bonferroni", kBonferroni},
      {"lsd", kLsd},
      {"scott-knott", kScottKnott},
      {"contrasts", kContrasts},
      {"regression", kRegression},
      {"waller-duncan", kWallerDuncan}};
  for (const auto& [n, code] : kNames) {
    if (n == name) return code;
  }
  return std::nullopt;
}

}  // namespace ondrel::anova
