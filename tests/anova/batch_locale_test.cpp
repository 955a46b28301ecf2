// The batch tool's reports use the locale's decimal separator, as the window does,
// unless --decimal-separator says otherwise.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace ondrel {
namespace {

std::string RunWithLocale(const std::string& environment, const std::string& extra = "") {
  const std::string command =
      std::string("cd '") + ONDREL_EXAMPLES +
      "' && env -u LC_ALL -u LC_NUMERIC -u LANG -u ONDREL_DECIMAL_SEPARATOR " + environment + " '" +
      ONDREL_BATCH +
      "' anova --table dic_cultivares.csv --model cultivar "
      "--response producao --test cultivar:tukey " +
      extra + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  pclose(pipe);
  return out;
}

TEST(BatchLocale, TheDefaultSeparatorIsTheLocales) {
  EXPECT_NE(RunWithLocale("LANG=C.UTF-8").find("NMS: 0.05"), std::string::npos);
  EXPECT_NE(RunWithLocale("").find("NMS: 0.05"), std::string::npos);
  EXPECT_NE(RunWithLocale("LANG=pt_BR.UTF-8").find("NMS: 0,05"), std::string::npos);
  EXPECT_NE(RunWithLocale("LC_ALL=pt_BR.UTF-8 LANG=C").find("NMS: 0,05"), std::string::npos);
  EXPECT_NE(RunWithLocale("LANG=C", "--decimal-separator ,").find("NMS: 0,05"), std::string::npos);
  // The explicit choice, for the window and the batch tool alike, wins over the locale.
  EXPECT_NE(RunWithLocale("LC_ALL=pt_BR.UTF-8 ONDREL_DECIMAL_SEPARATOR=.").find("NMS: 0.05"),
            std::string::npos);
  EXPECT_NE(RunWithLocale("LC_ALL=C.UTF-8 ONDREL_DECIMAL_SEPARATOR=,").find("NMS: 0,05"),
            std::string::npos);
}

}  // namespace
}  // namespace ondrel
