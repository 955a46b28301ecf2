#pragma once

#include <clocale>
#include <string>

namespace ondrel::testing {

// Sets the C library's locale, for the life of the object, to one that writes a
// decimal comma, as the desktop program's users run it. The suite's machines
// generate pt_BR.UTF-8; the others are tried where it is missing.
class CommaLocale {
 public:
  CommaLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    saved_ = current != nullptr ? current : "C";
    for (const char* name : {"pt_BR.UTF-8", "pt_BR.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        active_ = true;
        break;
      }
    }
  }
  ~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // True when the locale now in force really writes a comma.
  bool Active() const { return active_ && std::localeconv()->decimal_point[0] == ','; }

 private:
  std::string saved_;
  bool active_ = false;
};

}  // namespace ondrel::testing
