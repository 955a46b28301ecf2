#include "table/spreadsheet_xml.h"

#include <cstring>

#include "table/spreadsheet_common.h"

namespace ondrel::sheetxml {

std::string_view LocalName(const char* qualified) {
  const char* colon = std::strchr(qualified, ':');
  return colon != nullptr ? std::string_view(colon + 1) : std::string_view(qualified);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

pugi::xml_attribute Attribute(const pugi::xml_node& n, std::string_view local) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    if (EqualsNoCase(LocalName(a.name()), local)) return a;
  }
  return {};
}

pugi::xml_node Child(const pugi::xml_node& n, std::string_view local) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (Is(c, local)) return c;
  }
  return {};
}

void Load(pugi::xml_document& doc, std::string& buffer, const std::string& partName) {
  // Whitespace-only text is kept when it is an element's only content: a cell
  // holding " " is a cell holding a blank, not an empty cell.
  const pugi::xml_parse_result res = doc.load_buffer_inplace(
      buffer.data(), buffer.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!res) {
    throw SpreadsheetError("o XML de \"" + partName + "\" está malformado (" + res.description() +
                           ", posição " + std::to_string(res.offset) + ")");
  }
  if (!doc.document_element()) throw SpreadsheetError("o XML de \"" + partName + "\" está vazio");
}

}  // namespace ondrel::sheetxml
