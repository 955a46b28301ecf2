#pragma once

#include <string_view>

namespace ondrel {

// The decimal separator of the user's locale, as the desktop program takes it: the
// first of LC_ALL, LC_NUMERIC and LANG that is set names the locale ("pt_BR.UTF-8");
// its language and territory give "," or "."; "C", "POSIX" and nothing set give ".".
// ONDREL_DECIMAL_SEPARATOR set to "," or "." chooses explicitly, whatever the locale.
// The reports' general number text uses it unless --decimal-separator says otherwise.
// This is the one place the program asks the environment how to write numbers.
char DefaultDecimalSeparator();

// The name of the variable that chooses the separator explicitly.
inline constexpr const char* kDecimalSeparatorVariable = "ONDREL_DECIMAL_SEPARATOR";

// The separator of one locale name (exposed for the tests).
char DecimalSeparatorOfLocale(std::string_view name);

}  // namespace ondrel
