#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "report/rtf_document.h"

namespace ondrel::rtf {
namespace {

std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/report/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TextOf(const Paragraph& p) {
  std::string s;
  for (const Run& r : p.runs) s += r.text;
  return s;
}

// The run holding `needle`; fails when none does.
const Run& RunWith(const Paragraph& p, const std::string& needle) {
  for (const Run& r : p.runs) {
    if (r.text.find(needle) != std::string::npos) return r;
  }
  ADD_FAILURE() << "no run holds " << needle;
  static const Run none;
  return none;
}

CharFormat Fmt(std::string font, double size, bool b = false, bool i = false, bool u = false,
               std::optional<Color> c = std::nullopt) {
  return CharFormat{std::move(font), size, b, i, u, c};
}

TEST(RtfCodec, EveryAttributeSurvivesWriteAndRead) {
  Document doc;
  doc.paragraphs.push_back({Align::Center,
                            false,
                            {{"Análise de variância", Fmt("Courier New", 10, true)},
                             {" — ação", Fmt("Courier New", 10, false, true)}}});
  doc.paragraphs.push_back(
      {Align::Right,
       false,
       {{"sublinhado", Fmt("Arial", 18, false, false, true)},
        {" azul", Fmt("Times New Roman", 14, true, true, true, Color{0, 0, 255})},
        {" e verde", Fmt("Times New Roman", 14, false, false, false, Color{0, 128, 0})}}});
  doc.paragraphs.push_back({Align::Left, true, {{"item 1", Fmt("Courier New", 8)}}});
  doc.paragraphs.push_back({Align::Left, true, {{"item 2", Fmt("Courier New", 8)}}});
  doc.paragraphs.push_back({Align::Justify, false, {}});
  // Characters that need every escape: braces, backslash, tab, a line break inside the
  // paragraph, the euro of code page 1252, Greek and a character beyond 16 bits.
  doc.paragraphs.push_back({Align::Left,
                            false,
                            {{"{chave} \\barra\ttab\xE2\x80\xA8linha € α ≤ \xF0\x9F\x8C\xBD fim",
                              Fmt("Courier New", 10.5)}}});

  const Document back = ReadRtf(WriteRtf(doc));
  ASSERT_EQ(back.paragraphs.size(), doc.paragraphs.size());
  for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
    SCOPED_TRACE(i);
    const Paragraph& a = doc.paragraphs[i];
    const Paragraph& b = back.paragraphs[i];
    EXPECT_EQ(a.align, b.align);
    EXPECT_EQ(a.bullet, b.bullet);
    ASSERT_EQ(a.runs.size(), b.runs.size());
    for (std::size_t k = 0; k < a.runs.size(); ++k) {
      EXPECT_EQ(a.runs[k].text, b.runs[k].text);
      EXPECT_EQ(a.runs[k].format, b.runs[k].format) << a.runs[k].text;
    }
  }
}

TEST(RtfCodec, WriterUsesCodePageEscapesThenUnicode) {
  Document doc;
  doc.paragraphs.push_back({Align::Left, false, {{"çã€α", Fmt("Courier New", 10)}}});
  const std::string rtf = WriteRtf(doc);
  // ç = 0xE7 and ã = 0xE3 in ISO 8859-1/1252; € = 0x80 in 1252; α = U+03B1 = 945.
  EXPECT_NE(rtf.find("\\'e7\\'e3\\'80\\u945?"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
  // Every byte is 7-bit: the file reads the same in any code page.
  for (unsigned char c : rtf) EXPECT_LT(c, 0x80);
}

TEST(RtfCodec, ReportTextLinesBecomeParagraphsAndBack) {
  // A report's trailing empty line (the text ends in CR LF) is a paragraph of its own.
  Document doc;
  for (const char* line : {"FV   GL   SQ", "", "Total 9 12.5", ""}) {
    doc.paragraphs.push_back({Align::Left, false, {}});
    if (*line) doc.paragraphs.back().runs.push_back({line, Fmt("Courier New", 8)});
  }
  const Document back = ReadRtf(WriteRtf(doc));
  ASSERT_EQ(back.paragraphs.size(), 4u);
  EXPECT_EQ(TextOf(back.paragraphs[0]), "FV   GL   SQ");
  EXPECT_EQ(TextOf(back.paragraphs[1]), "");
  EXPECT_EQ(TextOf(back.paragraphs[3]), "");
}

// Written by LibreOffice Writer from libreoffice_sample.html: the expectations are
// that HTML's text and markup.
TEST(RtfCodec, ReadsLibreOfficeFile) {
  const Document doc = ReadRtf(ReadFixture("libreoffice_sample.rtf"));
  ASSERT_EQ(doc.paragraphs.size(), 7u);
  const auto& p = doc.paragraphs;

  EXPECT_EQ(TextOf(p[0]), "Análise de variância");
  EXPECT_EQ(p[0].align, Align::Center);
  EXPECT_TRUE(RunWith(p[0], "Análise").format.bold);

  EXPECT_EQ(TextOf(p[1]), "Produção de milho em três blocos — ação, coração, pão.");
  EXPECT_TRUE(RunWith(p[1], "milho").format.italic);
  EXPECT_FALSE(RunWith(p[1], "milho").format.bold);
  EXPECT_TRUE(RunWith(p[1], "três").format.underline);
  EXPECT_FALSE(RunWith(p[1], "Produção").format.italic);

  EXPECT_TRUE(p[2].bullet);
  EXPECT_TRUE(p[3].bullet);
  EXPECT_EQ(TextOf(p[2]), "Bloco A");  // the visible bullet is not part of the text
  EXPECT_EQ(TextOf(p[3]), "Bloco B");
  EXPECT_FALSE(p[1].bullet);

  EXPECT_EQ(p[4].align, Align::Right);
  EXPECT_EQ(TextOf(p[4]), "Média: 12,5 t/ha");
  EXPECT_EQ(RunWith(p[4], "Média").format.color, (Color{255, 0, 0}));

  EXPECT_EQ(RunWith(p[5], "FV").format.font, "Courier New");
  EXPECT_DOUBLE_EQ(RunWith(p[5], "FV").format.size_pt, 10.0);

  EXPECT_EQ(TextOf(p[6]), "Símbolos: € “aspas” ≤ α");
}

// Hand-written in the older controls' style: code page escapes only, \pn bullets.
TEST(RtfCodec, ReadsOlderWordProcessorFile) {
  const Document doc = ReadRtf(ReadFixture("wordpad_style.rtf"));
  ASSERT_EQ(doc.paragraphs.size(), 5u);
  const auto& p = doc.paragraphs;
  EXPECT_EQ(TextOf(p[0]), "Relatório de saída");
  EXPECT_EQ(p[0].align, Align::Center);
  EXPECT_EQ(p[0].runs[0].format, Fmt("Arial", 10, true));

  EXPECT_EQ(TextOf(p[1]), "Comentário com cor e sublinhado.");
  EXPECT_EQ(p[1].align, Align::Left);
  EXPECT_TRUE(RunWith(p[1], "Comentário").format.italic);
  EXPECT_EQ(RunWith(p[1], "cor").format.color, (Color{0, 0, 255}));
  EXPECT_FALSE(RunWith(p[1], " e ").format.color.has_value());
  EXPECT_TRUE(RunWith(p[1], "sublinhado").format.underline);

  EXPECT_TRUE(p[2].bullet);
  EXPECT_TRUE(p[3].bullet);
  EXPECT_EQ(TextOf(p[2]), "Primeiro item");
  EXPECT_EQ(TextOf(p[3]), "Segundo item");

  EXPECT_FALSE(p[4].bullet);
  EXPECT_EQ(p[4].align, Align::Right);
  EXPECT_EQ(TextOf(p[4]), "Olá, maçã!");
}

TEST(RtfCodec, EscapesAndDestinations) {
  struct Case {
    const char* rtf;
    const char* text;
  };
  const Case cases[] = {
      // \uc2: two fallback characters follow each \u; a control word counts as one.
      {"{\\rtf1\\uc2 a\\u233 xyb\\u233\\'e9\\'e9c}", "aébéc"},
      // Negative \u numbers are UTF-16 units above 0x7FFF; a surrogate pair joins.
      {"{\\rtf1 \\u-3913?\\u-10180?\\u-8387?}", "\xEF\x82\xB7\xF0\x9F\x8C\xBD"},
      // Skipped destinations and starred unknowns leave no text; field results show.
      {"{\\rtf1{\\info{\\title T}}{\\*\\unknown zz}{\\field{\\*\\fldinst HYPERLINK "
       "x}{\\fldrslt liga}}{\\pict 0102}{\\stylesheet{\\s0 Normal;}}ok}",
       "ligaok"},
      // Binary data is skipped by its length, braces included.
      {"{\\rtf1 a{\\pict\\bin4 }{}\\x}b}", "ab"},
      // Symbols and named characters.
      {"{\\rtf1 \\{\\}\\\\\\~\\_\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}",
       "{}\\\xC2\xA0-—–‘’“”•"},
      // Hidden text is not shown.
      {"{\\rtf1 a{\\v oculto}b}", "ab"},
  };
  for (const Case& c : cases) {
    const Document doc = ReadRtf(c.rtf);
    std::string all;
    for (const Paragraph& p : doc.paragraphs) all += TextOf(p);
    EXPECT_EQ(all, c.text) << c.rtf;
  }
}

TEST(RtfCodec, LastParagraphWithoutParagraphMarkAndStrayControls) {
  // Text after the last \par is a paragraph of its own, in the document's state; control
  // characters, however escaped, are not text.
  const Document doc = ReadRtf("{\\rtf1\\b a\\'01\\par{\\pntext\\'02}b\\u1?c}");
  ASSERT_EQ(doc.paragraphs.size(), 2u);
  EXPECT_EQ(TextOf(doc.paragraphs[0]), "a");
  EXPECT_EQ(TextOf(doc.paragraphs[1]), "bc");
  EXPECT_TRUE(doc.paragraphs[1].runs.front().format.bold);
}

TEST(RtfCodec, NumberedParagraphKeepsItsNumberAsText) {
  const Document doc =
      ReadRtf("{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}primeiro\\par}");
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  EXPECT_FALSE(doc.paragraphs[0].bullet);
  EXPECT_EQ(TextOf(doc.paragraphs[0]), "1.\tprimeiro");
}

TEST(RtfCodec, DamagedFilesAreRefused) {
  const std::string deep = "{\\rtf1 " + std::string(100000, '{');
  const std::string cases[] = {
      ReadFixture("truncated.rtf"),
      "{\\rtf1 texto sem fim",
      "{\\rtf1 a}}b}",  // fine: bytes after the document's end are ignored
      "{\\rtf1 a\\bin99999 }",
      deep,
      "{\\rtf1 a\\",
      "{\\rtf1 a\\'4",
  };
  const bool expectError[] = {true, true, false, true, true, true, true};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    if (expectError[i]) {
      EXPECT_THROW(ReadRtf(cases[i]), RtfError);
    } else {
      EXPECT_NO_THROW(ReadRtf(cases[i]));
    }
  }
  EXPECT_FALSE(LooksLikeRtf("texto"));
  EXPECT_TRUE(LooksLikeRtf("\xEF\xBB\xBF{\\rtf1}"));
}

}  // namespace
}  // namespace ondrel::rtf
