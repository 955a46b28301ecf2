#pragma once

#include <string>
#include <string_view>

#include "report/rtf_document.h"

// A report's plain text in the rich-text form the report window saves it, so that a
// file written without a window opens in the window as if the window had saved it.
namespace ondrel::rtf {

// The report window's designed font. The window keeps it as its default font and
// saves every character in it unless the user has changed the formatting.
inline constexpr const char* kReportFont = "Courier New";
inline constexpr double kReportFontPoints = 10;

// One paragraph per line of the UTF-8 report text (a line ends at CR LF, CR or LF,
// as the window reads pieces), in the designed font, left aligned, without colour;
// text ending in a line end has an empty last paragraph, as in the window.
Document ReportDocument(std::string_view utf8Text);

// The document's text with CR LF between paragraphs: the text ReportDocument read
// back, for text whose lines end in CR LF.
std::string ReportText(const Document& doc);

}  // namespace ondrel::rtf
