#pragma once

#include <string>

#include "nonparametric/nonparametric_request.h"
#include "nonparametric/nonparametric_result.h"

namespace ondrel::nonparametric {

// The report of a run that was not refused: the file, the columns and the records
// left out, the table of the treatments' ranks, the test, and the multiple comparison
// with the groups "a1", "a2"... of the treatments it does not tell apart. Fixed-width
// numbers print "."; the level and the critical differences use the request's
// decimal separator, as the other tests' lines do.
std::string WriteNonparametricReport(const NonparametricRequest& request,
                                     const NonparametricResult& result);

}  // namespace ondrel::nonparametric
