/*
 * Finds and parses spreadsheet XML by local names, ignoring namespace prefixes and ASCII case. A
 * small part can be parsed whole with Load. For a large one, RowSpans scans the text without
 * building a tree and returns byte ranges, which LoadSpan then parses one at a time, so memory
 * holds one row's tree rather than the sheet's. Spans are offsets, so LoadSpan needs the same
 * unchanged text that was scanned. Malformed XML ends in a SpreadsheetError naming the part.
 */
#include "table/spreadsheet_xml.h"

#include <cstring>

#include "table/spreadsheet_common.h"

namespace ondrel::sheetxml {

// Cuts at the first colon: "x:row" gives "row". The result points into the argument and lives only
// as long as it does.
std::string_view LocalName(const char* qualified) {
  const char* colon = std::strchr(qualified, ':');
  return colon != nullptr ? std::string_view(colon + 1) : std::string_view(qualified);
}

// Folds only A to Z; other bytes, including those of accented UTF-8 letters, must match exactly.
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

// The first match in document order. With none, the empty attribute tests false and its value() is
// "", so callers can read it without a check.
pugi::xml_attribute Attribute(const pugi::xml_node& n, std::string_view local) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    if (EqualsNoCase(LocalName(a.name()), local)) return a;
  }
  return {};
}

// With no match the result is an empty node, on which pugixml allows further lookups, so calls can
// be chained.
pugi::xml_node Child(const pugi::xml_node& n, std::string_view local) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (Is(c, local)) return c;
  }
  return {};
}

// Parses in place: pugixml overwrites the buffer and the tree points into it. The buffer must
// outlive doc, stay unchanged meanwhile, and not be scanned for spans afterwards.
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

namespace {

// The counterpart of LocalName for names that are slices of the text and so have no terminating
// zero.
std::string_view LocalOf(std::string_view qualified) {
  const auto colon = qualified.find(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

struct Token {
  enum class Kind { Start, End, Empty, Other, Eof } kind = Kind::Eof;
  std::string_view name;  // qualified name of a start, end or empty-element tag
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the closing '>'
};

// Steps through the tags of a text without copying: token names are views into it. The text and
// the part name are held by reference and must outlive the scanner.
class Scanner {
 public:
  Scanner(std::string_view xml, const std::string& part) : xml_(xml), part_(part) {}

  Token Next() {
    Token t;
    const std::size_t lt = xml_.find('<', at_);
    // Text after the last tag is passed over, and the token stays Eof, its default kind.
    if (lt == std::string_view::npos) {
      at_ = xml_.size();
      return t;
    }
    t.begin = lt;
    const std::string_view rest = xml_.substr(lt);
    // The longer openings come first, since "<!" would match comments and CDATA too and end them
    // at the first '>' of their content.
    if (rest.substr(0, 4) == "<!--") return Skip(t, "-->");
    if (rest.substr(0, 9) == "<![CDATA[") return Skip(t, "]]>");
    if (rest.substr(0, 2) == "<?") return Skip(t, "?>");
    if (rest.substr(0, 2) == "<!") return Skip(t, ">");
    std::size_t i = lt + 1;
    const bool closing = i < xml_.size() && xml_[i] == '/';
    if (closing) ++i;
    const std::size_t nameStart = i;
    while (i < xml_.size() && !IsSpace(xml_[i]) && xml_[i] != '>' && xml_[i] != '/') ++i;
    t.name = xml_.substr(nameStart, i - nameStart);
    if (t.name.empty()) Fail("marca sem nome", lt);
    // Attribute values may hold '>' and '/': the tag ends at the first '>' outside
    // quotes.
    char quote = 0;
    for (; i < xml_.size(); ++i) {
      const char c = xml_[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    if (i >= xml_.size()) Fail("marca não fechada; texto truncado", lt);
    t.end = i + 1;
    at_ = t.end;
    // The byte before the closing '>' decides. A tag ending in r="1"/ is empty, while one ending
    // in t="/" is a start, because there the byte before '>' is the quote.
    t.kind =
        closing ? Token::Kind::End : (xml_[i - 1] == '/' ? Token::Kind::Empty : Token::Kind::Start);
    return t;
  }

  [[noreturn]] void Fail(const char* what, std::size_t where) const {
    throw SpreadsheetError("o XML de \"" + part_ + "\" está malformado (" + what + ", posição " +
                           std::to_string(where) + ")");
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  Token Skip(Token t, std::string_view terminator) {
    const std::size_t e = xml_.find(terminator, t.begin + 2);
    if (e == std::string_view::npos) Fail("construção não fechada; texto truncado", t.begin);
    t.kind = Token::Kind::Other;
    t.end = e + terminator.size();
    at_ = t.end;
    return t;
  }

  std::string_view xml_;
  const std::string& part_;
  std::size_t at_ = 0;
};

}  // namespace

namespace {

// The walk RowSpans and ContainerAttributes share: every start of a container that is
// not nested in another container is offered to `onContainer`, which says whether to
// collect the rows inside it; rows are offered to `onRow` only inside such a one.
// Returns false when no container was found.
template <typename OnContainer, typename OnRow>
bool WalkContainers(std::string_view xml, std::string_view container, std::string_view row,
                    const std::string& partName, OnContainer onContainer, OnRow onRow) {
  Scanner scan(xml, partName);
  // The whole document is walked so that a text cut short or mismatched tags are
  // refused even after the sheet; each row's inside is checked when it is parsed.
  std::vector<std::string_view> open;
  bool found = false;
  bool collecting = false;
  constexpr std::size_t kOutside = static_cast<std::size_t>(-1);
  std::size_t containerDepth = kOutside;  // the depth of the counted container we are in
  bool rootSeen = false;
  for (;;) {
    Token t = scan.Next();
    switch (t.kind) {
      case Token::Kind::Eof:
        if (!open.empty()) scan.Fail("elemento não fechado; texto truncado", xml.size());
        if (!rootSeen) scan.Fail("documento sem elementos", xml.size());
        return found;
      case Token::Kind::Other:
        break;
      case Token::Kind::End:
        // Compares the qualified names exactly, prefix and case included, unlike the search for
        // containers and rows.
        if (open.empty() || open.back() != t.name)
          scan.Fail("marcas de início e de fim não correspondem", t.begin);
        open.pop_back();
        // containerDepth is the stack's size before the container was pushed. For a container
        // directly under the root it is 1: pushing makes the size 2, and the end tag that brings
        // it back to 1 closes the container.
        if (containerDepth != kOutside && open.size() == containerDepth) {
          containerDepth = kOutside;
          collecting = false;
        }
        break;
      case Token::Kind::Empty:
      case Token::Kind::Start: {
        if (open.empty() && rootSeen) scan.Fail("mais de um elemento raiz", t.begin);
        rootSeen = true;
        const std::string_view local = LocalOf(t.name);
        // A container inside another one fails the depth test and is treated as an ordinary
        // element, so it does not shift the numbering of the containers.
        if (containerDepth == kOutside && EqualsNoCase(local, container)) {
          found = true;
          collecting = onContainer(t);
          if (t.kind == Token::Kind::Start) {
            containerDepth = open.size();
            open.push_back(t.name);
          } else {
            // An empty container has no end tag to reset the state, so collecting is cleared at
            // once and no depth is recorded.
            collecting = false;
          }
          break;
        }
        // Matches at any depth below the container, so elements that group rows do not hide them.
        if (collecting && EqualsNoCase(local, row)) {
          const std::string_view name = t.name;
          const std::size_t begin = t.begin;
          if (t.kind == Token::Kind::Start) {
            // Rows do not nest: the row ends at the first end tag of its name.
            do {
              // Tags inside the row are not pushed on the stack. The row's own start tag is not
              // either, and its end tag is consumed here, so the stack stays balanced.
              t = scan.Next();
              if (t.kind == Token::Kind::Eof) scan.Fail("linha não fechada; texto truncado", begin);
            } while (!(t.kind == Token::Kind::End && t.name == name));
          }
          onRow(Span{begin, t.end});
          break;
        }
        if (t.kind == Token::Kind::Start) open.push_back(t.name);
        break;
      }
    }
  }
}

}  // namespace

// No value means there are too few containers for containerIndex, counted from 0; a container
// without rows gives an empty list instead.
std::optional<std::vector<Span>> RowSpans(std::string_view xml, std::string_view container,
                                          std::string_view row, const std::string& partName,
                                          std::size_t containerIndex) {
  std::optional<std::vector<Span>> spans;
  std::size_t seen = 0;
  WalkContainers(
      xml, container, row, partName,
      [&](const Token&) {
        // With containerIndex 1, the first container compares 0 and is passed over, the second
        // compares 1 and is collected, and later ones are only walked.
        if (seen++ != containerIndex) return false;
        spans.emplace();
        return true;
      },
      [&](Span span) { spans->push_back(span); });
  return spans;
}

// One value per container, "" when the attribute is absent, so a position in the result is the
// containerIndex that RowSpans takes for the same container name.
std::vector<std::string> ContainerAttributes(std::string_view xml, std::string_view container,
                                             std::string_view attribute,
                                             const std::string& partName) {
  std::vector<std::string> values;
  WalkContainers(
      xml, container, "", partName,
      [&](const Token& t) {
        // The start tag alone, closed, is a document of its own to read the attribute from.
        std::string tag(xml.substr(t.begin, t.end - t.begin));
        // Puts a slash before the final '>' so that the lone start tag parses as a complete
        // element.
        if (t.kind == Token::Kind::Start) tag.insert(tag.size() - 1, "/");
        pugi::xml_document doc;
        const pugi::xml_parse_result res =
            doc.load_buffer(tag.data(), tag.size(), pugi::parse_default | pugi::parse_fragment,
                            pugi::encoding_utf8);
        if (!res) {
          throw SpreadsheetError("o XML de \"" + partName + "\" está malformado (" +
                                 res.description() + ", posição " + std::to_string(t.begin) + ")");
        }
        values.emplace_back(Attribute(doc.first_child(), attribute).value());
        // Refusing every container means no row is ever looked for, which is why the row name can
        // be empty.
        return false;
      },
      [](Span) {});
  return values;
}

// Parses a copy, leaving xml intact for the other spans. Each call replaces the contents of doc,
// so nodes from the previous row must no longer be used.
pugi::xml_node LoadSpan(pugi::xml_document& doc, std::string_view xml, Span span,
                        const std::string& partName) {
  const pugi::xml_parse_result res =
      doc.load_buffer(xml.data() + span.begin, span.end - span.begin,
                      pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment,
                      pugi::encoding_utf8);
  if (!res) {
    throw SpreadsheetError("o XML de \"" + partName + "\" está malformado (" + res.description() +
                           ", posição " +
                           std::to_string(span.begin + static_cast<std::size_t>(res.offset)) + ")");
  }
  return doc.first_child();
}

}  // namespace ondrel::sheetxml
