/*
 * Checks that text is measured, cut, padded and converted by characters, not bytes, even when the
 * bytes aren't valid UTF-8.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

namespace ondrel {
namespace {

TEST(Utf8, CountsCutsAndPadsByCharacters) {
  // Five bytes but three characters: ç and ã take two bytes each.
  EXPECT_EQ(utf8::Length("ção"), 3u);
  EXPECT_EQ(utf8::Length(""), 0u);
  EXPECT_EQ(utf8::Left("Variação", 6), "Variaç");
  EXPECT_EQ(utf8::Left("abc", 10), "abc");
  EXPECT_EQ(utf8::Mid("ação", 1, 2), "çã");
  EXPECT_EQ(utf8::PadRight("pé", 4), "pé  ");
  EXPECT_EQ(utf8::PadLeft("pé", 4), "  pé");
  EXPECT_EQ(utf8::Fit("Produção total", 8), "Produção");
  EXPECT_EQ(utf8::Fit("só", 4), "só  ");
}

TEST(Utf8, InvalidBytesCountAsOneCharacterEach) {
  // \xC3 opens a two-byte sequence that "b" can't continue, so each stray byte counts alone: 1 + 1
  // + 1 + 1 = 4.
  const std::string bad = std::string("a") + '\xC3' + "b" + '\xFF';
  EXPECT_EQ(utf8::Length(bad), 4u);
  EXPECT_EQ(utf8::Left(bad, 2), std::string("a") + '\xC3');
  // A sequence cut at the end of the text is not read past its end.
  EXPECT_EQ(utf8::Length(std::string("x") + '\xE2' + '\x82'), 3u);
}

TEST(Utf8, Latin1AndTrim) {
  EXPECT_EQ(utf8::FromLatin1("a\xE7\xE3o"), "ação");
  EXPECT_EQ(utf8::Trim("  \tx y\r\n"), "x y");
}

}  // namespace
}  // namespace ondrel
