#include "anova/response_choice.h"

#include "anova/model_language.h"
#include "anova/source_options.h"

namespace ondrel::anova {
namespace {

std::size_t U(int i) {
  return static_cast<std::size_t>(i);
}

}  // namespace

void OpenResponseChoice(AnovaStore& store) {
  store.LB_VToA.clear();
  store.nva = 0;
}

std::string ResponseRefusal(const AnovaStore& store, const std::string& fieldName, bool isText) {
  // The closing "Fim" is not a source.
  const int sources = store.press_fim ? store.nfv - 1 : store.nfv;
  for (int j = 1; j <= sources && U(j) <= store.LB_Anova.size(); ++j) {
    for (const auto& name : SplitNames(TermOfLine(store.Line(j)))) {
      if (name == fieldName) return kUsedAsSourceMessage;
    }
  }
  for (const auto& chosen : store.LB_VToA) {
    if (chosen.find(fieldName) != std::string::npos) return kAlreadyChosenMessage;
  }
  if (isText) return kNotNumericMessage;
  return {};
}

std::string ChooseResponse(AnovaStore& store, const std::string& fieldName, bool isText) {
  std::string refusal = ResponseRefusal(store, fieldName, isText);
  if (!refusal.empty()) return refusal;
  if (store.nva >= kMaxResponses) return kSlotLimitMessage;
  store.LB_VToA.push_back(fieldName);
  ++store.nva;
  return {};
}

void RemoveResponse(AnovaStore& store, std::size_t index) {
  if (index >= store.LB_VToA.size()) return;
  store.LB_VToA.erase(store.LB_VToA.begin() + static_cast<std::ptrdiff_t>(index));
  --store.nva;
}

bool FinishResponses(AnovaStore& store, Prompter& prompter) {
  if (store.nva > 0) return true;
  if (!prompter.YesNo(kNoResponseQuestion)) return false;
  store.tem_erro = true;
  store.erro = 10;
  return true;
}

void OpenTransformations(AnovaStore& store) {
  for (int v = 1; v <= store.nva && v <= kMaxResponses; ++v) store.Op_VarToAna[U(v)][0] = 0;
}

int BeginTransformSlot(AnovaStore& store, int v, std::string* message) {
  if (store.Op_VarToAna[U(v)][0] >= kMaxTransforms) {
    if (message) *message = kSlotLimitMessage;
    return 0;
  }
  return ++store.Op_VarToAna[U(v)][0];
}

void StoreTransformSlot(AnovaStore& store, int v, int t, std::uint8_t code) {
  if (code == 0) {
    ReleaseTransformSlot(store, v);
    return;
  }
  store.Op_VarToAna[U(v)][U(t)] = code;
}

void ReleaseTransformSlot(AnovaStore& store, int v) {
  if (store.Op_VarToAna[U(v)][0] > 0) --store.Op_VarToAna[U(v)][0];
}

}  // namespace ondrel::anova
