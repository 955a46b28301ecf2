#pragma once

#include <string>

#include "designs/design_plan.h"

namespace ondrel::designs {

// The field book of a plan: a form with one line per plot, to be filled in by hand,
// headed by the plan's file path and the seed the plan was drawn with (the seed
// draws the same plan again). Lines end in CR LF.
std::string FieldBook(const DesignPlan& plan, const std::string& path);

}  // namespace ondrel::designs
