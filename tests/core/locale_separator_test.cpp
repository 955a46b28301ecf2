/*
 * Checks how the default decimal separator is chosen, first from a locale name alone, then from
 * environment variables in order of precedence. The second test changes the environment of the
 * whole process, so each step builds on the one before and the old values are put back at the end.
 */
#include "core/locale_separator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ondrel {
namespace {

TEST(LocaleSeparator, LanguageAndTerritoryOfTheLocaleName) {
  // The territory matters as well as the language: es_ES gives "," but es_MX ".", de_DE "," but
  // de_CH ".".
  const struct {
    const char* name;
    char separator;
  } cases[] = {
      {"pt_BR.UTF-8", ','}, {"pt_PT", ','},       {"de_DE@euro", ','},  {"fr_FR.ISO-8859-1", ','},
      {"es_ES.UTF-8", ','}, {"es_MX.UTF-8", '.'}, {"de_CH.UTF-8", '.'}, {"en_US.UTF-8", '.'},
      {"C", '.'},           {"C.UTF-8", '.'},     {"POSIX", '.'},       {"ja_JP.UTF-8", '.'},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalSeparatorOfLocale(c.name), c.separator) << c.name;
}

TEST(LocaleSeparator, TheFirstOfLcAllLcNumericAndLangDecides) {
  // As the desktop program's locale: LC_ALL over LC_NUMERIC over LANG; none, ".".
  const char* saved[4] = {std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LANG"),
                          std::getenv(kDecimalSeparatorVariable)};
  // Copied because setenv and unsetenv may invalidate getenv's pointers; afterwards saved only
  // tells unset from empty.
  const std::string keep[4] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                               saved[2] ? saved[2] : "", saved[3] ? saved[3] : ""};
  unsetenv(kDecimalSeparatorVariable);
  unsetenv("LC_ALL");
  unsetenv("LC_NUMERIC");
  unsetenv("LANG");
  EXPECT_EQ(DefaultDecimalSeparator(), '.');
  setenv("LANG", "pt_BR.UTF-8", 1);
  EXPECT_EQ(DefaultDecimalSeparator(), ',');
  // Each variable added calls for the opposite separator to the one it overrides, so the result
  // must flip.
  setenv("LC_NUMERIC", "en_US.UTF-8", 1);
  EXPECT_EQ(DefaultDecimalSeparator(), '.');
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(DefaultDecimalSeparator(), ',');
  // The explicit choice wins over every locale; anything but "," or "." is no choice.
  setenv(kDecimalSeparatorVariable, ".", 1);
  EXPECT_EQ(DefaultDecimalSeparator(), '.');
  // With a point locale in force, "," can only come from the explicit variable.
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv(kDecimalSeparatorVariable, ",", 1);
  EXPECT_EQ(DefaultDecimalSeparator(), ',');
  setenv(kDecimalSeparatorVariable, ";", 1);
  EXPECT_EQ(DefaultDecimalSeparator(), '.');
  // Same order as saved and keep, which share the index.
  const char* names[4] = {"LC_ALL", "LC_NUMERIC", "LANG", kDecimalSeparatorVariable};
  for (int i = 0; i < 4; ++i) {
    if (saved[i] != nullptr) {
      setenv(names[i], keep[i].c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

}  // namespace
}  // namespace ondrel
