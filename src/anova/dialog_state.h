#pragma once

// What the analysis-of-variance dialogs keep between them while the user fills an
// analysis: the lines as typed, the open table's field names, whether the model
// was closed or the analysis abandoned, and the request being filled. The batch
// tool builds its request directly and has none of this.

#include <string>
#include <vector>

#include "anova/anova_request.h"

namespace ondrel::anova {

struct AnovaDialogState {
  std::vector<std::string> lines;   // the model lines as typed; "Fim" last once closed
  std::vector<std::string> fields;  // the open table's field names, in field order
  std::string fileName;             // of the open table
  bool abandoned = false;           // the chain stops: nothing is analysed
  bool closed = false;              // the model was closed with "Fim"
  int status = 0;                   // of the last check: 4 duplicate lines, 10 no response
  AnovaRequest request;

  // Error lines of the typed model, the residual included.
  int ErrorLineCount() const;
};

}  // namespace ondrel::anova
