/*
 * Chooses between "," and "." from environment variables and a fixed table of languages. An
 * explicit choice wins, then the first non-empty locale variable, then the point. Nothing is
 * cached, so each call reads the environment again.
 */
#include "core/locale_separator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace ondrel {

char DecimalSeparatorOfLocale(std::string_view name) {
  // npos is the largest size_t, so min gives whichever mark comes first, or the whole name when
  // neither occurs: "pt_BR.UTF-8" is cut at 5, leaving "pt_BR".
  const std::size_t end = std::min(name.find('.'), name.find('@'));
  const std::string_view tag = name.substr(0, end);
  const std::size_t underscore = tag.find('_');
  const std::string_view language = tag.substr(0, underscore);
  const std::string_view territory =
      underscore == std::string_view::npos ? std::string_view() : tag.substr(underscore + 1);
  // Languages whose usual decimal separator is the comma (the common locale data),
  // and the territories of those languages that write a point.
  static constexpr std::array<std::string_view, 49> kComma = {
      "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de",  "el", "es", "et", "eu",
      "fi", "fo", "fr", "gl", "hr", "hu", "hy", "id", "is",  "it", "ka", "kk", "ky",
      "lt", "lv", "mk", "mn", "nb", "nl", "nn", "no", "pl",  "pt", "ro", "ru", "sk",
      "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi", "ast", "oc"};
  static constexpr std::array<std::string_view, 12> kPointTerritories = {
      "es_MX", "es_US", "es_PR", "es_GT", "es_HN", "es_NI",
      "es_PA", "es_SV", "es_DO", "de_CH", "de_LI", "it_CH"};
  if (std::find(kComma.begin(), kComma.end(), language) == kComma.end()) return '.';
  // A bare "es" becomes "es_", which matches no entry and so keeps the comma.
  const std::string both = std::string(language) + "_" + std::string(territory);
  if (std::find(kPointTerritories.begin(), kPointTerritories.end(), both) !=
      kPointTerritories.end()) {
    return '.';
  }
  return ',';
}

char DefaultDecimalSeparator() {
  const char* chosen = std::getenv(kDecimalSeparatorVariable);
  // Any other value is ignored and the locale decides.
  if (chosen != nullptr && (std::string_view(chosen) == "," || std::string_view(chosen) == ".")) {
    return chosen[0];
  }
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset. The first non-empty one settles the answer, so LC_ALL=C
    // gives "." even when LANG is pt_BR.
    if (value != nullptr && *value != '\0') return DecimalSeparatorOfLocale(value);
  }
  return '.';
}

}  // namespace ondrel
