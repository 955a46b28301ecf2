#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace ondrel::sheetxml {

// Element and attribute names are compared by their local name (after the prefix),
// ignoring ASCII case, so that any prefix bound to the namespace is accepted.
std::string_view LocalName(const char* qualified);
bool EqualsNoCase(std::string_view a, std::string_view b);
inline bool Is(const pugi::xml_node& n, std::string_view local) {
  return n.type() == pugi::node_element && EqualsNoCase(LocalName(n.name()), local);
}
// The first attribute with this local name, or an empty attribute.
pugi::xml_attribute Attribute(const pugi::xml_node& n, std::string_view local);
// The first child element with this local name, or an empty node.
pugi::xml_node Child(const pugi::xml_node& n, std::string_view local);

// Parses a part read from a container, in place (the buffer must outlive the
// document). Throws SpreadsheetError naming the part when the XML is malformed.
void Load(pugi::xml_document& doc, std::string& buffer, const std::string& partName);

}  // namespace ondrel::sheetxml
