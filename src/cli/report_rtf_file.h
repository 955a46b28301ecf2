#pragma once

#include <string>
#include <string_view>

// "--rtf FILE": the report a subcommand gives back, saved as well as the report
// window's RTF file.
namespace ondrel::cli {

// Writes the UTF-8 report text as the RTF file the report window would save for it,
// through a temporary file renamed over `path`, so a failed save leaves whatever
// `path` held. Returns an empty string when saved, else the Portuguese reason.
std::string SaveReportRtf(const std::string& path, std::string_view utf8Report);

}  // namespace ondrel::cli
