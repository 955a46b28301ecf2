#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "designs/design_plan.h"

class QWidget;

namespace ondrel::gui {

// The seed of the next plan: drawn from the run's clock-seeded generator, unless a
// script (the GUI tests) gives it.
std::uint64_t NextDesignSeed();
void SetDesignSeedScript(std::function<std::uint64_t()> script);

// What the plan dialogs do once their input is accepted: close the open table, ask
// where to save the plan (the shared save dialog; a name without extension gets
// ".fdt"), draw the plan with a new seed, save it and append its field book to the
// current (numbered) report window, under the busy cursor. Nothing is written anywhere the
// user did not choose. `structurePrefix` leads the message of a failed save;
// `blockDesign` adds the closing message the DIC/DBC dialogs show on a cancel or a
// failure. Returns true when the plan was saved and reported.
bool SaveAndReportPlan(QWidget* parent,
                       const std::function<designs::DesignPlan(std::uint64_t)>& draw,
                       const char* structurePrefix, bool blockDesign);

}  // namespace ondrel::gui
