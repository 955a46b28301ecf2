#include "table/xml_blanks.h"

#include <algorithm>

#include "table/spreadsheet_common.h"
#include "table/table.h"

namespace ondrel {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr std::string_view kCData = "![CDATA[";

}  // namespace

void XmlBlankSqueezer::FlushBlanks(bool keep) {
  if (blankCount_ == 0) return;
  if (keep) {
    if (blankCount_ > blanks_.size())
      throw SpreadsheetError(
          "o arquivo tem um texto de mais de 16 MB só de espaços em branco (arquivo danificado "
          "ou malicioso)");
    out_ += blanks_;
  }
  blanks_.clear();
  blankCount_ = 0;
}

void XmlBlankSqueezer::Add(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (state_ == State::Text && !textSinceTag_ && !pendingLt_ && IsBlank(bytes[at])) {
      // A run of blanks between tags, the bulk of a padded part: taken whole.
      std::size_t end = at;
      while (end < bytes.size() && IsBlank(bytes[end])) ++end;
      const std::size_t room = Table::kMaxTextBytes - std::min(blanks_.size(), Table::kMaxTextBytes);
      blanks_.append(bytes.data() + at, std::min(end - at, room));
      blankCount_ += end - at;
      at = end - 1;
      continue;
    }
    const char c = bytes[at];
    if (pendingLt_) {
      // Blanks, then "<": an element's only content when the tag before opened it
      // and this one closes it.
      pendingLt_ = false;
      FlushBlanks(afterStartTag_ && c == '/');
      out_ += '<';
      state_ = State::Tag;
      tagStart_.clear();
      previous_ = '<';
      textSinceTag_ = false;
      // fall through to treat c as the first character of the tag
    }
    switch (state_) {
      case State::Text:
        if (c == '<') {
          if (blankCount_ > 0) {
            pendingLt_ = true;
          } else {
            out_ += '<';
            state_ = State::Tag;
            tagStart_.clear();
            previous_ = '<';
            textSinceTag_ = false;
          }
        } else if (textSinceTag_) {
          out_ += c;  // blanks after a text's first character are the text's
        } else if (IsBlank(c)) {
          if (blanks_.size() < Table::kMaxTextBytes) blanks_ += c;
          ++blankCount_;
        } else {
          FlushBlanks(true);  // blanks before a text's first character too
          textSinceTag_ = true;
          out_ += c;
        }
        break;
      case State::Tag:
        if (tagStart_.size() < kCData.size()) {
          tagStart_ += c;
          if (tagStart_ == kCData) {
            out_ += c;
            state_ = State::CData;
            cdataEnd_ = 0;
            break;
          }
        }
        if (c == '"' || c == '\'') {
          quote_ = c;
          state_ = State::Quoted;
          out_ += c;
        } else if (c == '>') {
          // "<a ...>" opens an element; "</a>", "<a/>", "<?...?>" and "<!...>" do not.
          afterStartTag_ = tagStart_.size() > 0 && tagStart_[0] != '/' && tagStart_[0] != '?' &&
                           tagStart_[0] != '!' && previous_ != '/';
          out_ += c;
          state_ = State::Text;
        } else if (IsBlank(c)) {
          if (!IsBlank(previous_)) out_ += ' ';
        } else {
          out_ += c;
        }
        previous_ = c;
        break;
      case State::Quoted:
        out_ += c;
        if (c == quote_) {
          state_ = State::Tag;
          previous_ = c;
        }
        break;
      case State::CData:
        out_ += c;
        if (c == '>' && cdataEnd_ >= 2) {
          state_ = State::Text;
          afterStartTag_ = false;
        }
        cdataEnd_ = c == ']' ? cdataEnd_ + 1 : 0;
        break;
    }
  }
}

void XmlBlankSqueezer::Finish() {
  if (pendingLt_) {
    pendingLt_ = false;
    FlushBlanks(false);
    out_ += '<';
  }
  FlushBlanks(false);
}

}  // namespace ondrel
