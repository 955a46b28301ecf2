#pragma once

#include <string>

#include "bootstrap/bootstrap_engine.h"

namespace ondrel::bootstrap {

// The title lines and the file name that open every run's report.
std::string ReportHeader(const std::string& fileName);

// The whole report of a finished run: the header, then each response in turn.
// Must not be called for a cancelled run.
std::string WriteBootstrapReport(const BootstrapRequest& request, const BootstrapResult& result);

}  // namespace ondrel::bootstrap
