/*
 * Turns plain report text into the paragraph model and back, splitting at line ends on the way in
 * and joining with CR LF on the way out, so lone CR or LF ends come back as CR LF.
 */
#include "report/report_rtf.h"

namespace ondrel::rtf {

Document ReportDocument(std::string_view utf8Text) {
  Document doc;
  CharFormat format;
  format.font = kReportFont;
  format.size_pt = kReportFontPoints;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = utf8Text.find_first_of("\r\n", start);
    Paragraph p;
    const std::string_view line = utf8Text.substr(
        start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // The window keeps no run for an empty line, and so the file has none.
    if (!line.empty()) p.runs.push_back(Run{std::string(line), format});
    doc.paragraphs.push_back(std::move(p));
    if (end == std::string_view::npos) break;
    // CR LF counts as one line end: in "a", CR LF, "b" the break is found at 1 and the next line
    // starts at 3.
    start = end + (utf8Text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return doc;
}

std::string ReportText(const Document& doc) {
  std::string out;
  for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
    if (i > 0) out += "\r\n";
    for (const Run& r : doc.paragraphs[i].runs) out += r.text;
  }
  return out;
}

}  // namespace ondrel::rtf
