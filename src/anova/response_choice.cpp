/*
 * Applies the rules for picking response variables and giving each a list of transformation codes,
 * all kept in the request. A field passes ResponseRefusal before ChooseResponse appends it. A
 * transformation takes two steps: BeginTransformSlot reserves a slot at the end of the list, then
 * StoreTransformSlot fills it or ReleaseTransformSlot takes it back.
 */
#include "anova/response_choice.h"

#include "anova/source_options.h"
#include "anova/transformations.h"

namespace ondrel::anova {

void OpenResponseChoice(AnovaRequest& request) {
  request.responses.clear();
}

std::string ResponseRefusal(const AnovaRequest& request, const std::string& fieldName,
                            bool isText) {
  for (const auto& source : request.sources) {
    for (const auto& name : source.term.AllNames()) {
      if (name == fieldName) return kUsedAsSourceMessage;
    }
  }
  for (const auto& chosen : request.responses) {
    // The search runs one way: once "AB" is chosen "A" is refused, but once "A" is chosen "AB" is
    // still accepted.
    if (chosen.name.find(fieldName) != std::string::npos) return kAlreadyChosenMessage;
  }
  if (isText) return kNotNumericMessage;
  return {};
}

std::string ChooseResponse(AnovaRequest& request, const std::string& fieldName, bool isText) {
  std::string refusal = ResponseRefusal(request, fieldName, isText);
  if (!refusal.empty()) return refusal;
  // Tested after the refusals, so a full list still reports a field's own problem first.
  if (request.responses.size() >= static_cast<std::size_t>(kMaxResponses)) return kSlotLimitMessage;
  request.responses.push_back({fieldName, {}});
  return {};
}

void RemoveResponse(AnovaRequest& request, std::size_t index) {
  if (index >= request.responses.size()) return;
  request.responses.erase(request.responses.begin() + static_cast<std::ptrdiff_t>(index));
}

bool FinishResponses(AnovaDialogState& state, Prompter& prompter) {
  if (!state.request.responses.empty()) return true;
  if (!prompter.YesNo(kNoResponseQuestion)) return false;
  // The dialog closes here too, so the caller has to look at abandoned to tell this from a normal
  // finish.
  state.abandoned = true;
  state.status = 10;
  return true;
}

void OpenTransformations(AnovaRequest& request) {
  for (auto& response : request.responses) response.transformations.clear();
}

namespace {

std::vector<std::uint8_t>& TransformationsOf(AnovaRequest& request, int v) {
  // v counts from 1 and is not checked: it must name an existing response.
  return request.responses[static_cast<std::size_t>(v - 1)].transformations;
}

}  // namespace

int BeginTransformSlot(AnovaRequest& request, int v, std::string* message) {
  auto& codes = TransformationsOf(request, v);
  if (codes.size() >= static_cast<std::size_t>(kMaxTransforms)) {
    if (message) *message = kSlotLimitMessage;
    return 0;
  }
  // The placeholder holds the place until the dialog ends, and the new size is the slot's 1-based
  // number.
  codes.push_back(kNoTransform);
  return static_cast<int>(codes.size());
}

void StoreTransformSlot(AnovaRequest& request, int v, int t, std::uint8_t code) {
  if (code == 0) {
    // This removes the last slot without looking at t, so t has to be the slot begun most
    // recently.
    ReleaseTransformSlot(request, v);
    return;
  }
  TransformationsOf(request, v)[static_cast<std::size_t>(t - 1)] = code;
}

void ReleaseTransformSlot(AnovaRequest& request, int v) {
  auto& codes = TransformationsOf(request, v);
  if (!codes.empty()) codes.pop_back();
}

}  // namespace ondrel::anova
