#pragma once

#include <string>

#include "designs/design_plan.h"

namespace ondrel::designs {

// Writes the plan table where the user chose, by the path's extension: ".csv" and
// ".txt" delimited text, ".ods" and ".xlsx" spreadsheets, anything else the
// program's own table file (which the table window reads whatever the extension),
// which also keeps the design's model lines.
// Throws TableFileError; an existing file is left whole when writing fails.
void SavePlanFile(const std::string& path, const DesignPlan& plan);

}  // namespace ondrel::designs
