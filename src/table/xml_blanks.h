#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ondrel {

// Drops, while an XML part is decompressed, the blanks the XML reader would drop
// anyway, so that a few kilobytes of a container cannot make a part of a gigabyte
// of blanks in memory (deflate compresses a run of blanks about a thousand to one).
// Kept: blanks inside text with other characters, inside attribute values and
// CDATA, and a run of blanks that is an element's only content (<t> </t>), as the
// reader keeps them. Dropped: a run of blanks between two tags otherwise. Collapsed
// to one: a run of blanks between the attributes of a tag. A run of blanks longer
// than a table cell holds that turns out to be kept throws SpreadsheetError.
class XmlBlankSqueezer {
 public:
  explicit XmlBlankSqueezer(std::string& out) : out_(out) {}
  void Add(std::string_view bytes);
  void Finish();  // flushes a run of blanks left at the end

 private:
  enum class State { Text, Tag, Quoted, CData };
  void FlushBlanks(bool keep);

  std::string& out_;
  State state_ = State::Text;
  char quote_ = 0;
  std::string tagStart_;        // the first characters after "<", to find "![CDATA["
  bool afterStartTag_ = false;  // the last tag was a start tag ("<a ...>")
  bool textSinceTag_ = false;   // a character other than a blank since the last tag
  char previous_ = 0;           // the character before, within a tag
  std::string blanks_;          // a pending run of blanks between two tags
  std::uint64_t blankCount_ = 0;
  bool pendingLt_ = false;  // "<" seen after blanks: wait for the next character
  int cdataEnd_ = 0;        // "]" characters seen in a row inside CDATA
};

}  // namespace ondrel
