#pragma once

#include "core/random_source.h"

namespace ondrel::gui {

// The run's one uniform generator: seeded from the clock when the main window is
// created, and again by the dialogs that re-seed it when they open (lattice designs,
// kernel density, bootstrap comparisons).
RandomSource& RunTimeRandom();

}  // namespace ondrel::gui
