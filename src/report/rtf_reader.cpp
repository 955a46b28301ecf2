/*
 * Parses RTF bytes into paragraphs of formatted runs in one forward pass. Braces push and pop a
 * copy of the group state, backslashes lead to control words or symbols, and decoded characters
 * meet in Char, which routes them to a font name, the colour table, the numbering or a run by the
 * group's destination. Font, colour and list tables are looked up when a run's format or a
 * paragraph's bullet is decided, so they have to precede the text that uses them. EndParagraph
 * moves the collected runs into the document.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "report/rtf_document.h"
#include "report/rtf_text.h"

namespace ondrel::rtf {
namespace {

constexpr char32_t kLineSeparator = 0x2028;
// Deep enough for any word processor's output, shallow enough to refuse a file that
// is nothing but opening braces.
constexpr std::size_t kMaxDepth = 1024;
// Numbering format 23 of a list level is a bullet.
constexpr int kBulletFormat = 23;

enum class Dest {
  Text,               // shown text
  Skip,               // ignored with everything inside
  FontTable,          // \fonttbl and its entries
  ColorTable,         // \colortbl
  ListTable,          // \listtable (bullet or number per list id)
  ListOverrideTable,  // \listoverridetable (list id per \ls number)
  Numbering,          // \pntext, \listtext: the visible bullet or number of a paragraph
  PnGroup,            // {\*\pn ...}: the older form of paragraph numbering
};

// State that RTF scopes to a brace group. Open copies the parent's state and Close drops the copy,
// which is what restores the formatting and destination in force before the group.
struct GroupState {
  Dest dest = Dest::Text;
  int font = -1;  // font number; -1: the default font
  int halfPoints = 24;
  bool bold = false, italic = false, underline = false, hidden = false;
  int colour = 0;
  int uc = 1;
  // What closing this group completes.
  bool closesList = false, closesOverride = false, closesFontEntry = false;
};

// Kept outside the group stack, because {\*\pn ...} sets it from a group of its own and the
// setting must outlive that group. It carries over from one paragraph to the next until \pard
// resets it.
struct ParagraphProps {
  Align align = Align::Left;
  bool pnBullet = false;
  bool pnNumbered = false;
  int ls = 0;
};

// Good for one Parse call, which moves the document out. It holds a view, so the bytes must
// outlive the reader.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  Document Parse() {
    // A UTF-8 byte order mark before the opening brace is stepped over, since the signature check
    // expects the brace first.
    if (in_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    if (!LooksLikeRtf(in_.substr(pos_))) throw RtfError("o arquivo não começa como RTF");
    bool started = false;
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        Open();
        started = true;
      } else if (c == '}') {
        ++pos_;
        if (stack_.empty()) throw RtfError("chave de fechamento sem abertura");
        // The last paragraph ends with the document, in the document's own state.
        if (stack_.size() == 1) EndParagraph(/*atEnd=*/true);
        Close();
        if (stack_.empty()) break;  // end of the document; trailing bytes are ignored
      } else if (c == '\\') {
        ++pos_;
        ControlWord();
      } else {
        ++pos_;
        RawByte(static_cast<unsigned char>(c));
      }
    }
    if (!started || !stack_.empty()) throw RtfError("o arquivo termina antes do fim do texto");
    // A document without text still yields one empty paragraph, which keeps the model's rule that
    // a document read is never empty.
    if (doc_.paragraphs.empty()) doc_.paragraphs.emplace_back();
    return std::move(doc_);
  }

 private:
  // Needs a non-empty stack. The reference is invalidated by the next push or pop, so it must not
  // be held across Open or Close.
  GroupState& St() { return stack_.back(); }

  void Open() {
    if (stack_.size() >= kMaxDepth) throw RtfError("grupos aninhados demais");
    stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
    auto& s = St();
    // The closing flags belong to the group that set them. If a nested group inherited them, its
    // brace would complete the list, override or font entry too early.
    s.closesList = s.closesOverride = s.closesFontEntry = false;
    pendingSkip_ = 0;
    groupStart_ = true;
    starNext_ = false;
    formatValid_ = false;
  }

  void Close() {
    // Copied before the pop because the flags are read afterwards, when the parent's state is
    // already current.
    const GroupState s = stack_.back();
    stack_.pop_back();
    pendingSkip_ = 0;
    groupStart_ = false;
    starNext_ = false;
    formatValid_ = false;
    // The id and format may have been read in nested groups, so the entry is stored when the whole
    // list closes. Id 0 means none was given.
    if (s.closesList && listId_ != 0) listFormat_[listId_] = listNfc_;
    if (s.closesOverride && overrideId_ != 0) lsToList_[overrideLs_] = overrideId_;
    if (s.closesFontEntry) FinishFontName();
  }

  // --- control words ---

  void ControlWord() {
    // Saved before it is cleared: Word needs it to tell {\f0 Arial;}, an entry with its own group,
    // from entries written directly inside the font table.
    const bool atGroupStart = groupStart_;
    groupStart_ = false;
    if (pos_ >= in_.size()) throw RtfError("o arquivo termina no meio de um comando");
    const char c = in_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])) &&
           pos_ - start < 32) {
      ++pos_;
    }
    const std::string word(in_.substr(start, pos_ - start));
    bool hasParam = false;
    long param = 0;
    bool negative = false;
    if (pos_ < in_.size() && in_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    int digits = 0;
    while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
      if (digits < 10) param = param * 10 + (in_[pos_] - '0');
      ++digits;
      ++pos_;
      hasParam = true;
    }
    if (negative) param = -param;
    // One space after a control word is its delimiter and not text: "\b x" shows "x", while a
    // second space would be shown.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;

    // Handled ahead of skipping and destinations, because the raw bytes may contain braces or
    // backslashes that would upset the group count if they were parsed.
    if (word == "bin") {
      // Binary data of the given length follows; it never holds text.
      if (param < 0 || static_cast<std::size_t>(param) > in_.size() - pos_) {
        throw RtfError("dados binários além do fim do arquivo");
      }
      pos_ += static_cast<std::size_t>(param);
      return;
    }
    // A whole control word, with its parameter, counts as one fallback character and is not
    // carried out.
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    if (starNext_) {
      starNext_ = false;
      StarredDestination(word);
      return;
    }
    Word(word, hasParam, static_cast<int>(std::clamp(param, -100000L, 100000L)), atGroupStart);
  }

  void ControlSymbol(char c) {
    if (c == '*') {
      // The mark takes effect on the next control word; a brace or an ordinary character cancels
      // it.
      starNext_ = true;
      return;
    }
    if (c == '\'') {
      if (pos_ + 2 > in_.size()) throw RtfError("o arquivo termina no meio de um comando");
      const auto hex = [](char h) -> int {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        return -1;
      };
      const int hi = hex(in_[pos_]), lo = hex(in_[pos_ + 1]);
      // Both digits are consumed even when they are malformed, so they do not turn up as text.
      pos_ += 2;
      if (hi < 0 || lo < 0) return;  // a malformed escape stands for nothing
      if (pendingSkip_ > 0) {
        --pendingSkip_;
        return;
      }
      Char(text::FromCp1252(static_cast<std::uint8_t>(hi * 16 + lo)));
      return;
    }
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Char(static_cast<unsigned char>(c));
        break;
      case '~':
        Char(0xA0);
        break;
      // The non-breaking hyphen becomes an ordinary one, whereas \~ above keeps its non-breaking
      // nature as U+00A0.
      case '_':
        Char('-');
        break;
      // A backslash before a line end means \par. With CR LF the CR ends the paragraph and RawByte
      // then drops the LF, so there is no second one.
      case '\r':
      case '\n':
        if (St().dest == Dest::Text) EndParagraph(false);
        break;
      case '\t':
        Char('\t');
        break;
      default:
        break;  // \- (optional hyphen), \| and \: (index marks)
    }
  }

  void StarredDestination(const std::string& word) {
    if (word == "pn") {
      // Numbering properties count only for shown text; inside any other destination the group is
      // skipped.
      St().dest = St().dest == Dest::Text ? Dest::PnGroup : Dest::Skip;
    } else if (word == "listtable") {
      St().dest = Dest::ListTable;
    } else if (word == "listoverridetable") {
      St().dest = Dest::ListOverrideTable;
    } else {
      St().dest = Dest::Skip;  // every other optional destination is unknown here
    }
  }

  // Destinations that can appear without the \* mark. They must be listed by name, or their
  // contents would be shown as document text.
  static bool IsSkippedDestination(const std::string& w) {
    static const std::set<std::string> kSkipped = {
        "stylesheet",   "info",          "pict",
        "object",       "header",        "footer",
        "headerl",      "headerr",       "headerf",
        "footerl",      "footerr",       "footerf",
        "footnote",     "fldinst",       "xe",
        "tc",           "tcn",           "bkmkstart",
        "bkmkend",      "themedata",     "colorschememapping",
        "latentstyles", "datastore",     "xmlnstbl",
        "rsidtbl",      "generator",     "revtbl",
        "pgdsctbl",     "nonshppict",    "shp",
        "shpinst",      "userprops",     "docvar",
        "template",     "filetbl",       "fchars",
        "lchars",       "pnseclvl",      "ftnsep",
        "ftnsepc",      "ftncn",         "aftnsep",
        "aftnsepc",     "aftncn",        "private",
        "annotation",   "atnid",         "atnauthor",
        "atnref",       "atndate",       "comment",
        "mmathPr",      "wgrffmtfilter", "passwordhash",
        "listpicture",  "pntxta",        "pntxtb"};
    // \upr is not here: its first part is the ordinary (ANSI) form of what it wraps.
    return kSkipped.count(w) > 0;
  }

  void Word(const std::string& w, bool hasParam, int p, bool atGroupStart) {
    // Stays valid through the whole method, as nothing called from here pushes or pops a group.
    GroupState& s = St();
    // A toggle without a parameter switches on and 0 switches off: \b and \b1 give bold, \b0 ends
    // it.
    const bool on = !hasParam || p != 0;

    if (s.dest == Dest::Skip) return;
    // Any word may change the formatting, so the cached format is dropped here instead of in each
    // branch below.
    formatValid_ = false;

    // Destinations.
    if (w == "fonttbl") {
      s.dest = Dest::FontTable;
      return;
    }
    if (w == "colortbl") {
      s.dest = Dest::ColorTable;
      colourSet_ = false;
      return;
    }
    if (w == "listtable") {
      s.dest = Dest::ListTable;
      return;
    }
    if (w == "listoverridetable") {
      s.dest = Dest::ListOverrideTable;
      return;
    }
    if (w == "pntext" || w == "listtext") {
      s.dest = Dest::Numbering;
      return;
    }
    if (w == "pn" && s.dest == Dest::Text) {
      s.dest = Dest::PnGroup;
      return;
    }
    if (IsSkippedDestination(w)) {
      s.dest = Dest::Skip;
      return;
    }

    // The same word can mean different things by destination: \f opens an entry in the font table
    // but selects a font in text. The table cases therefore return before the text formatting is
    // reached.
    switch (s.dest) {
      case Dest::FontTable:
        if (w == "f") {
          fontNum_ = p;
          fontName_.clear();
          // Lets the closing brace finish an entry that lacks its semicolon.
          if (atGroupStart) s.closesFontEntry = true;
          inFontEntry_ = true;
        }
        return;
      case Dest::ColorTable:
        if (w == "red") colour_.r = static_cast<std::uint8_t>(std::clamp(p, 0, 255));
        if (w == "green") colour_.g = static_cast<std::uint8_t>(std::clamp(p, 0, 255));
        if (w == "blue") colour_.b = static_cast<std::uint8_t>(std::clamp(p, 0, 255));
        if (w == "red" || w == "green" || w == "blue") colourSet_ = true;
        return;
      case Dest::ListTable:
        if (w == "list") {
          s.closesList = true;
          listId_ = 0;
          listNfc_ = -1;
        } else if (w == "listid") {
          listId_ = p;
        } else if ((w == "levelnfc" || w == "levelnfcn") && listNfc_ < 0) {
          // The negative check keeps the first level's format; later levels of the same list are
          // ignored.
          listNfc_ = p;
        } else if (w == "leveltext" || w == "levelnumbers") {
          s.dest = Dest::Skip;
        }
        return;
      case Dest::ListOverrideTable:
        if (w == "listoverride") {
          s.closesOverride = true;
          overrideId_ = 0;
          overrideLs_ = 0;
        } else if (w == "listid") {
          // For example, \listid5 with \ls1 makes paragraphs marked \ls1 look up list 5 in the
          // list formats.
          overrideId_ = p;
        } else if (w == "ls") {
          overrideLs_ = p;
        }
        return;
      case Dest::PnGroup:
        if (w == "pnlvlblt") {
          para_.pnBullet = true;
        } else if (w == "pnlvlbody" || w == "pnlvlcont" || w == "pnlvl" || w == "pndec" ||
                   w == "pnucltr" || w == "pnlcltr" || w == "pnucrm" || w == "pnlcrm") {
          para_.pnNumbered = true;
        }
        return;
      case Dest::Numbering:
        if (w == "tab")
          Char('\t');
        else if (w == "u")
          Unicode(p);
        else if (w == "uc")
          s.uc = std::clamp(p, 0, 10);
        else if (w == "bullet")
          Char(0x2022);
        return;  // the numbering's own \pard and fonts belong to it alone
      case Dest::Text:
      case Dest::Skip:
        break;
    }

    // Shown text and its formatting.
    if (w == "par" || w == "sect" || w == "row" || w == "page") {
      EndParagraph(false);
    } else if (w == "line") {
      Char(kLineSeparator);
    } else if (w == "tab" || w == "cell" || w == "nestcell") {
      Char('\t');
    } else if (w == "u") {
      Unicode(p);
    } else if (w == "uc") {
      s.uc = std::clamp(p, 0, 10);
    } else if (w == "emdash") {
      Char(0x2014);
    } else if (w == "endash") {
      Char(0x2013);
    } else if (w == "bullet") {
      Char(0x2022);
    } else if (w == "lquote") {
      Char(0x2018);
    } else if (w == "rquote") {
      Char(0x2019);
    } else if (w == "ldblquote") {
      Char(0x201C);
    } else if (w == "rdblquote") {
      Char(0x201D);
    } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
      Char(' ');
    } else if (w == "plain") {
      // \plain resets characters to the default font, 12 points and no attributes, hidden text
      // included. The fallback count, destination and closing flags describe the group, so they
      // are carried across the reset.
      const int uc = s.uc;
      const Dest d = s.dest;
      const bool cl = s.closesList, co = s.closesOverride, cf = s.closesFontEntry;
      s = GroupState{};
      s.uc = uc, s.dest = d, s.closesList = cl, s.closesOverride = co, s.closesFontEntry = cf;
    } else if (w == "v") {
      s.hidden = on;
    } else if (w == "b") {
      s.bold = on;
    } else if (w == "i") {
      s.italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" ||
               w == "ulth" || w == "ulwave" || w == "uldashd" || w == "uldashdd") {
      s.underline = on;
    } else if (w == "ulnone") {
      s.underline = false;
    } else if (w == "f") {
      s.font = p;
    } else if (w == "fs") {
      // Sizes are in half points: \fs21 is 10.5 points. Zero, negative or missing sizes leave the
      // current one, and the cap is 1638 points.
      if (p > 0) s.halfPoints = std::min(p, 3276);
    } else if (w == "cf") {
      s.colour = p;
    } else if (w == "deff") {
      defaultFont_ = p;
    } else if (w == "pard") {
      para_ = ParagraphProps{};
    } else if (w == "ql") {
      para_.align = Align::Left;
    } else if (w == "qc") {
      para_.align = Align::Center;
    } else if (w == "qr") {
      para_.align = Align::Right;
    } else if (w == "qj" || w == "qd") {
      para_.align = Align::Justify;
    } else if (w == "ls") {
      para_.ls = p;
    }
  }

  // --- characters ---

  void Unicode(int p) {
    char32_t cp = static_cast<char32_t>(p < 0 ? p + 65536 : p);
    // The next uc characters are the fallback for readers without Unicode.
    pendingSkip_ = St().uc;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      highSurrogate_ = cp;
      return;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
      if (highSurrogate_ == 0) return;
      cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
    }
    highSurrogate_ = 0;
    Char(cp);
  }

  void RawByte(unsigned char c) {
    // Line ends in the source only wrap the file. They are dropped before the skip count, so they
    // do not use up a fallback character.
    if (c == '\r' || c == '\n') return;
    groupStart_ = false;
    starNext_ = false;
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    if (c == '\t') {
      Char('\t');
      return;
    }
    if (c < 0x20) return;
    Char(text::FromCp1252(c));
  }

  // Does not look at pendingSkip_: callers do the skipping first, because Unicode sets the count
  // for what follows and then sends its own character here.
  void Char(char32_t cp) {
    const Dest d = St().dest;
    if (d == Dest::FontTable) {
      if (cp == ';') {
        FinishFontName();
      } else {
        text::AppendUtf8(fontName_, cp);
      }
      return;
    }
    if (d == Dest::ColorTable) {
      if (cp == ';') {
        // An entry closed without any colour component is stored as no colour. In
        // {\colortbl;\red255\green0\blue0;} entry 0 is automatic and \cf1 is red.
        colours_.push_back(colourSet_ ? std::optional<Color>(colour_) : std::nullopt);
        colour_ = Color{};
        colourSet_ = false;
      }
      return;
    }
    if (d != Dest::Text && d != Dest::Numbering) return;
    // Control characters have no place in a paragraph (the writer drops them too); a
    // paragraph separator inside a run stays a line break of its paragraph.
    if ((cp < 0x20 && cp != '\t') || cp == 0x7F) return;
    if (cp == 0x2029) cp = kLineSeparator;
    if (d == Dest::Numbering) {
      text::AppendUtf8(numbering_, cp);
      return;
    }
    if (St().hidden) return;
    // The format is worked out again only after something could have changed it.
    bool compare = false;
    if (!formatValid_) {
      format_ = Format();
      formatValid_ = true;
      compare = true;
    }
    // Equal formats share a run even across groups: {\b ab}{\b cd} gives one bold run "abcd". An
    // empty list, as after a paragraph end, needs a new run even when the cached format still
    // holds.
    if (runs_.empty() || (compare && !(runs_.back().format == format_))) {
      runs_.push_back(Run{{}, format_});
    }
    text::AppendUtf8(runs_.back().text, cp);
  }

  void FinishFontName() {
    // An entry such as {\f0 Arial;} gets here twice, at the semicolon and at the brace; the second
    // call must not store an empty name.
    if (!inFontEntry_) return;
    std::string name = fontName_;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    // The first definition of a font number wins.
    if (!fonts_.count(fontNum_)) fonts_[fontNum_] = name;
    fontName_.clear();
    inFontEntry_ = false;
  }

  CharFormat Format() {
    const GroupState& s = St();
    CharFormat f;
    // An unknown font number leaves the family name empty, which means the reader's default font.
    const int num = s.font >= 0 ? s.font : defaultFont_;
    if (const auto it = fonts_.find(num); it != fonts_.end()) f.font = it->second;
    f.size_pt = s.halfPoints / 2.0;
    f.bold = s.bold;
    f.italic = s.italic;
    f.underline = s.underline;
    // Colour 0 is automatic whatever the table holds there, and a number past the table's end also
    // leaves the text without a colour.
    if (s.colour > 0 && static_cast<std::size_t>(s.colour) < colours_.size()) {
      f.color = colours_[static_cast<std::size_t>(s.colour)];
    }
    return f;
  }

  bool IsBullet() const {
    if (para_.pnBullet) return true;
    if (para_.ls > 0) {
      if (const auto l = lsToList_.find(para_.ls); l != lsToList_.end()) {
        if (const auto n = listFormat_.find(l->second); n != listFormat_.end()) {
          return n->second == kBulletFormat;
        }
      }
      // No list table: judge by the visible mark.
      return numbering_.find_first_of("0123456789") == std::string::npos;
    }
    return false;
  }

  // Called while the group is still on the stack, since Format reads its top. At the end of the
  // document a paragraph with no text or number is not added, so "a\par}" gives one paragraph, not
  // two.
  void EndParagraph(bool atEnd) {
    if (atEnd && runs_.empty() && numbering_.empty()) return;
    Paragraph p;
    p.align = para_.align;
    p.bullet = IsBullet();
    p.runs = std::move(runs_);
    // A bullet's visible mark is discarded here, because the bullet flag already stands for it.
    if (!p.bullet && !numbering_.empty()) {
      // A numbered paragraph keeps its number as text: the report model has bullets
      // only.
      Run number{numbering_, p.runs.empty() ? Format() : p.runs.front().format};
      p.runs.insert(p.runs.begin(), std::move(number));
    }
    doc_.paragraphs.push_back(std::move(p));
    // A moved-from vector has no specified contents, so it is cleared before the next paragraph
    // uses it.
    runs_.clear();
    numbering_.clear();
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<GroupState> stack_;
  bool groupStart_ = false;
  bool starNext_ = false;
  int pendingSkip_ = 0;
  // First half of a surrogate pair waiting for its second; 0 when there is none.
  char32_t highSurrogate_ = 0;

  std::map<int, std::string> fonts_;
  int defaultFont_ = 0;
  int fontNum_ = 0;
  std::string fontName_;
  bool inFontEntry_ = false;

  std::vector<std::optional<Color>> colours_;  // entry 0 is usually the automatic colour
  Color colour_;
  bool colourSet_ = false;

  std::map<int, int> listFormat_;  // list id -> numbering format of its first level
  std::map<int, int> lsToList_;    // \ls number -> list id
  // Scratch values for the list and override being read; Close files them in the maps above.
  int listId_ = 0, listNfc_ = -1, overrideId_ = 0, overrideLs_ = 0;

  ParagraphProps para_;
  std::vector<Run> runs_;
  std::string numbering_;
  Document doc_;
  // Format of the last character added to a run, trusted while formatValid_ is set, which spares
  // the font lookup for each character.
  CharFormat format_;
  bool formatValid_ = false;
};

}  // namespace

Document ReadRtf(std::string_view bytes) {
  return Reader(bytes).Parse();
}

}  // namespace ondrel::rtf
