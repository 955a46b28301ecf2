/*
 * Carries report text both ways between a QTextDocument and the codec's paragraphs and runs, and
 * turns plain text bytes into a QString. Reading walks the blocks and their fragments, and each
 * fragment with text left becomes a run with a fully resolved format. Writing goes through one
 * cursor that rebuilds the blocks in order. Alignment, bullets, font, size, bold, italic,
 * underline and text colour make the trip; other formatting is dropped.
 */
#include "gui/report/rich_text_bridge.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include "report/rtf_text.h"

namespace ondrel::gui {
namespace {

double PointSize(const QFont& f) {
  // Qt reports -1 here for a font sized in pixels. A 16 px font then gives 16 * 72 / 96 = 12 pt,
  // and 10 pt stands in when neither size is set.
  if (f.pointSizeF() > 0) return f.pointSizeF();
  // A font given in pixels: points at the 96 dpi the report font was designed for.
  return f.pixelSize() > 0 ? f.pixelSize() * 72.0 / 96.0 : 10.0;
}

// hasProperty() tells "not set" from "set to off": a run explicitly made regular stays regular
// even when the default font is bold.
rtf::CharFormat FormatOf(const QTextCharFormat& cf, const QFont& def) {
  rtf::CharFormat f;
  if (cf.hasProperty(QTextFormat::FontFamilies)) {
    const QStringList families = cf.property(QTextFormat::FontFamilies).toStringList();
    f.font = (families.isEmpty() ? def.family() : families.front()).toStdString();
  } else if (cf.hasProperty(QTextFormat::FontFamily)) {
    f.font = cf.property(QTextFormat::FontFamily).toString().toStdString();
  } else {
    f.font = def.family().toStdString();
  }
  f.size_pt = cf.hasProperty(QTextFormat::FontPointSize) && cf.fontPointSize() > 0
                  ? cf.fontPointSize()
                  : PointSize(def);
  // DemiBold lies below the threshold, so it is read as regular.
  f.bold = cf.hasProperty(QTextFormat::FontWeight) ? cf.fontWeight() >= QFont::Bold
                                                   : def.weight() >= QFont::Bold;
  f.italic = cf.hasProperty(QTextFormat::FontItalic) ? cf.fontItalic() : def.italic();
  // Either property counts as an explicit choice. fontUnderline() is true for a single underline
  // only, so a wavy one is read as none.
  f.underline =
      cf.hasProperty(QTextFormat::TextUnderlineStyle) || cf.hasProperty(QTextFormat::FontUnderline)
          ? cf.fontUnderline()
          : def.underline();
  if (cf.foreground().style() != Qt::NoBrush) {
    const QColor c = cf.foreground().color();
    f.color = rtf::Color{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                         static_cast<std::uint8_t>(c.blue())};
  }
  return f;
}

QTextCharFormat QtFormat(const rtf::CharFormat& f) {
  QTextCharFormat cf;
  // An empty name leaves the family to the document's default font.
  if (!f.font.empty()) cf.setFontFamilies(QStringList{QString::fromStdString(f.font)});
  cf.setFontPointSize(f.size_pt);
  cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  cf.setFontItalic(f.italic);
  cf.setFontUnderline(f.underline);
  if (f.color) cf.setForeground(QColor(f.color->r, f.color->g, f.color->b));
  return cf;
}

// Vertical flags are ignored, and an alignment without a horizontal flag counts as left.
rtf::Align AlignOf(Qt::Alignment a) {
  if (a & Qt::AlignHCenter) return rtf::Align::Center;
  if (a & Qt::AlignJustify) return rtf::Align::Justify;
  if (a & (Qt::AlignRight | Qt::AlignTrailing)) return rtf::Align::Right;
  return rtf::Align::Left;
}

Qt::Alignment QtAlign(rtf::Align a) {
  switch (a) {
    case rtf::Align::Center:
      return Qt::AlignHCenter;
    case rtf::Align::Right:
      return Qt::AlignRight;
    case rtf::Align::Justify:
      return Qt::AlignJustify;
    case rtf::Align::Left:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

rtf::Document FromTextDocument(const QTextDocument& doc) {
  const QFont def = doc.defaultFont();
  rtf::Document out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    rtf::Paragraph p;
    p.align = AlignOf(b.blockFormat().alignment());
    // Numbered lists count too, so they come back from ToTextDocument() as disc bullets.
    p.bullet = b.textList() != nullptr;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      QString t = frag.text();
      t.remove(QChar::ObjectReplacementCharacter);  // pictures have no place in a report
      if (t.isEmpty()) continue;
      p.runs.push_back(rtf::Run{t.toStdString(), FormatOf(frag.charFormat(), def)});
    }
    // A blank block is kept as a paragraph without runs, so empty lines survive.
    out.paragraphs.push_back(std::move(p));
  }
  if (out.paragraphs.empty()) out.paragraphs.emplace_back();
  return out;
}

void ToTextDocument(const rtf::Document& model, QTextDocument& doc) {
  doc.clear();
  QTextCursor c(&doc);
  c.beginEditBlock();
  QTextList* list = nullptr;
  bool first = true;
  for (const rtf::Paragraph& p : model.paragraphs) {
    QTextBlockFormat bf;
    bf.setAlignment(QtAlign(p.align));
    // clear() leaves one empty block, which the first paragraph takes over; inserting a block for
    // it would put a blank line on top.
    if (first) {
      c.setBlockFormat(bf);
      first = false;
    } else {
      // The empty character format keeps the previous run's look from carrying over into the new
      // block.
      c.insertBlock(bf, QTextCharFormat());
    }
    if (p.bullet) {
      // Consecutive bullet paragraphs form one list, as in the editor.
      if (list != nullptr) {
        list->add(c.block());
      } else {
        list = c.createList(QTextListFormat::ListDisc);
      }
    } else {
      // A plain paragraph ends the list: bullet, plain, bullet gives two lists.
      list = nullptr;
    }
    for (const rtf::Run& r : p.runs) {
      QString t = QString::fromStdString(r.text);
      // Line ends inside a run would split the paragraph.
      t.replace(QLatin1Char('\r'), QChar::LineSeparator);
      t.replace(QLatin1Char('\n'), QChar::LineSeparator);
      c.insertText(t, QtFormat(r.format));
    }
  }
  c.endEditBlock();
}

std::optional<QString> DecodePlainText(std::string_view bytes) {
  // UTF-16 text with Latin letters holds NUL bytes as well, so it is turned away too.
  if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
  // input.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // decode() does its work when assigned to the QString, so the error flag means something only
  // after that line.
  if (!utf8.hasError()) return s;
  std::string converted;
  converted.reserve(bytes.size() + bytes.size() / 8);
  for (const char ch : bytes) {
    // The cast yields 0 to 255 even where char is signed: 0xE9 is 233, not -23.
    rtf::text::AppendUtf8(converted, rtf::text::FromCp1252(static_cast<std::uint8_t>(ch)));
  }
  return QString::fromStdString(converted);
}

}  // namespace ondrel::gui
