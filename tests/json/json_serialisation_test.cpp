// The parts of --json a schema cannot see: numbers with no JSON form, the messages
// taken from standard error, a refused run's document and a file that cannot be
// written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "cli/json_file.h"
#include "core/json_number.h"
#include "publication/anova_json.h"

namespace ondrel {
namespace {

TEST(JsonNumber, ValuesWithNoJsonFormBecomeNullAndOthersKeepEveryDigit) {
  constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
  constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
  for (const Extended x : {kNaN, kInf, -kInf}) EXPECT_TRUE(JsonNumber(x).is_null()) << x;
  // An Extended too large for a double overflows to infinity on the way: null too.
  EXPECT_TRUE(JsonNumber(1e4000L).is_null());
  // 0.1 + 0.2 has the double 0.30000000000000004; JSON keeps it, not the report's text.
  const nlohmann::json sum = JsonNumber(0.1 + 0.2);
  EXPECT_EQ(sum.get<double>(), 0.1 + 0.2);
  EXPECT_EQ(sum.dump(), "0.30000000000000004");
  EXPECT_EQ(JsonNumbers(std::vector<Extended>{1, kNaN, -2.5L}).dump(), "[1.0,null,-2.5]");
}

TEST(JsonMessages, OneEntryPerMessageWithItsLineBreaks) {
  struct Case {
    std::string written;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"", {}},
      {"Erro ao carregar: x\n", {"Erro ao carregar: x"}},
      // The windows' "\r" breaks a line inside a message; "\n" ends it.
      {"Primeira linha\rsegunda\nOutra\n", {"Primeira linha\nsegunda", "Outra"}},
      {"Fim de linha CR LF\r\nSem fim", {"Fim de linha CR LF", "Sem fim"}},
  };
  for (const Case& c : cases) EXPECT_EQ(cli::MessagesOfText(c.written), c.messages) << c.written;
}

TEST(JsonDocument, ARefusedRunKeepsItsStatusAndMessagesWithoutAResult) {
  const cli::Outcome refused(cli::kRefused);
  const nlohmann::json d = cli::ResultDocument("anova", refused, {"Erro ao carregar: x"});
  EXPECT_EQ(d["status"], "refused");
  EXPECT_EQ(d["exit_status"], 1);
  EXPECT_EQ(d["subcommand"], "anova");
  EXPECT_EQ(d["format"], cli::kJsonFormat);
  EXPECT_EQ(d["messages"], nlohmann::json::array({"Erro ao carregar: x"}));
  EXPECT_FALSE(d.contains("result"));

  cli::Outcome done(cli::kDone);
  done.json["seed"] = 42;
  done.json["result"] = {{"x", 1}};
  const nlohmann::json ok = cli::ResultDocument("bootstrap", done, {});
  EXPECT_EQ(ok["status"], "done");
  EXPECT_EQ(ok["seed"], 42);
  EXPECT_EQ(ok["result"]["x"], 1);
}

// A table the analysis computed with F = 0/0 (constant data) and an error line.
TEST(AnovaJson, UndefinedFAndErrorLinesHaveNoFAndTheResidualIsNamed) {
  anova::AnovaRequest request;
  request.sources = {anova::ParseModelSource("trat"), anova::ResidualSource()};
  anova::AnovaResult result;
  anova::AnovaTable& t = result.tables.emplace_back();
  t.response = "y";
  anova::AnovaRow treatments;
  treatments.gl = 2;
  treatments.fUndefined = true;
  treatments.f = std::numeric_limits<Extended>::quiet_NaN();
  anova::AnovaRow residual;
  residual.gl = 3;
  residual.f = 99;  // an error line's F is never shown, whatever the row holds
  t.rows = {treatments, residual};
  t.mean = 1;
  const nlohmann::json j = publication::AnovaResultJson(request, result);
  const nlohmann::json& rows = j["tables"][0]["rows"];
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["source"], "trat");
  EXPECT_TRUE(rows[0]["f"].is_null());
  EXPECT_TRUE(rows[0]["p"].is_null());
  EXPECT_EQ(rows[1]["source"], "residual");
  EXPECT_EQ(rows[1]["kind"], "residual");
  EXPECT_TRUE(rows[1]["f"].is_null());
  // The document is valid JSON whatever the numbers were.
  EXPECT_TRUE(nlohmann::json::accept(j.dump()));
}

TEST(JsonFile, TextsThatAreNoUtf8AreReplacedAndAFolderIsRefusedWithoutTouchingIt) {
  const auto dir = std::filesystem::temp_directory_path() / "ondrel_json_file_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "r.json").string();
  // A level read from a Latin-1 file: "\xe7" alone is no UTF-8.
  EXPECT_EQ(cli::SaveResultJson(path, {{"level", std::string("Cora\xe7\xe3o")}}), "");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json back = nlohmann::json::parse(text.str());
  EXPECT_EQ(back["level"].get<std::string>(), "Cora\xEF\xBF\xBD\xEF\xBF\xBDo");  // U+FFFD twice
  EXPECT_NE(cli::SaveResultJson(dir.string(), {{"x", 1}}), "");
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ondrel
