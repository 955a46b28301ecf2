/*
 * Turns a report into RTF and writes it whole, handing any standard exception back as text instead
 * of throwing.
 */
#include "cli/report_rtf_file.h"

#include <exception>

#include "report/report_rtf.h"
#include "table/file_access.h"

namespace ondrel::cli {

std::string SaveReportRtf(const std::string& path, std::string_view utf8Report) {
  try {
    WriteWholeFile(path, rtf::WriteRtf(rtf::ReportDocument(utf8Report)));
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace ondrel::cli
