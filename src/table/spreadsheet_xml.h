#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A sheet's XML is not parsed whole: a document tree costs several times the text,
// so a sheet of a million rows would need gigabytes. The text is scanned for the
// rows instead, and each row is parsed on its own when it is read.
struct Span {
  std::size_t begin;
  std::size_t end;
};

// The spans of the elements named `row` (local name) inside the element named
// `container` that comes `containerIndex`-th (from 0) in document order among those
// not nested in another container: a workbook's sheets, not the tables inside a cell.
// Rows are taken at any depth but never inside another row. nullopt when there is no
// such container. Throws SpreadsheetError naming the part when the text is cut short
// or a tag is never closed.
std::optional<std::vector<Span>> RowSpans(std::string_view xml, std::string_view container,
                                          std::string_view row, const std::string& partName,
                                          std::size_t containerIndex = 0);

// The value of attribute `attribute` (local name) of every container RowSpans counts,
// in the same order: the names of an OpenDocument spreadsheet's sheets. Throws
// SpreadsheetError as RowSpans does.
std::vector<std::string> ContainerAttributes(std::string_view xml, std::string_view container,
                                             std::string_view attribute,
                                             const std::string& partName);

// Parses one span (a copy of it: the text stays intact for later passes) and returns
// its element. Throws SpreadsheetError naming the part when it is malformed.
pugi::xml_node LoadSpan(pugi::xml_document& doc, std::string_view xml, Span span,
                        const std::string& partName);

}  // namespace ondrel::sheetxml
