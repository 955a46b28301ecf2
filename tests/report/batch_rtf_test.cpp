// "ondrel-batch ... --rtf FILE": the file holds the very report standard output got,
// in the report window's format, and standard output does not change.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_rtf.h"
#include "report/rtf_document.h"

namespace ondrel::rtf {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct BatchRun {
  int status = -1;
  std::string out;
  std::string err;
};

// A scratch folder per test, removed afterwards.
class BatchRtf : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ondrel_rtf_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs ondrel-batch in the examples folder (the reports name the table as given).
  BatchRun Batch(const std::string& args) const {
    const fs::path out = dir / "stdout", err = dir / "stderr";
    const std::string command = "cd '" + std::string(ONDREL_EXAMPLES) + "' && '" + ONDREL_BATCH +
                                "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    BatchRun r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
  }

  fs::path dir;
};

// One subcommand of each kind of report; {RTF} is where the option goes, before or
// after the subcommand.
const std::vector<std::string> kCommands = {
    "{RTF} anova --table dic_cultivares.csv --model cultivar --response producao",
    "anova --table dbc_doses.csv {RTF} --model bloco --model dose --response altura:1",
    "descriptive --table dic_cultivares.csv --column producao --normality {RTF}",
    "shapiro --coefficients 7 {RTF}",
    "{RTF} table binomial 6 0.25",
    "estimate mean --stat 10,5 --n 8 --variance 4 {RTF}",
    "test difference --mean1 10 --n1 8 --mean2 12 --n2 9 --var1 4 --var2 5 --h0 0 {RTF}",
    "regression --table regressao.csv --term x --term z {RTF} --response y",
    "selection --table regressao.csv --term x --term z --term w --response y "
    "--method stepwise {RTF}",
    "kernel --table dic_cultivares.csv --column producao --points 11 {RTF}",
    "bootstrap --table dic_cultivares.csv --class cultivar --response producao --method tukey "
    "--samples 50 --seed 3 --threads 1 {RTF}",
    "design crd --out {DIR}/plano.csv --factor A:3 --replications 2 --seed 11 {RTF}",
};

std::string Expand(std::string command, const std::string& rtf, const fs::path& dir) {
  for (const auto& [key, value] :
       {std::pair<std::string, std::string>{"{RTF}", rtf}, {"{DIR}", "'" + dir.string() + "'"}}) {
    if (const auto at = command.find(key); at != std::string::npos) {
      command.replace(at, key.size(), value);
    }
  }
  return command;
}

TEST_F(BatchRtf, FileReadsBackToTheReportAndStandardOutputIsUnchanged) {
  for (const std::string& command : kCommands) {
    SCOPED_TRACE(command);
    const fs::path file = dir / "relatorio.rtf";
    fs::remove(file);
    const BatchRun plain = Batch(Expand(command, "", dir));
    const BatchRun saved = Batch(Expand(command, "--rtf '" + file.string() + "'", dir));
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(saved.status, 0) << saved.err;
    ASSERT_FALSE(plain.out.empty());
    EXPECT_EQ(saved.out, plain.out);
    const std::string bytes = ReadFile(file);
    ASSERT_TRUE(LooksLikeRtf(bytes));
    const Document doc = ReadRtf(bytes);
    EXPECT_EQ(ReportText(doc), plain.out);
    // Every character in the window's designed font, as the window saves a report.
    for (const Paragraph& p : doc.paragraphs) {
      for (const rtf::Run& r : p.runs) {
        EXPECT_EQ(r.format.font, "Courier New");
        EXPECT_EQ(r.format.size_pt, 10);
        EXPECT_FALSE(r.format.bold || r.format.italic || r.format.underline || r.format.color);
      }
    }
  }
}

TEST_F(BatchRtf, GoldenReportSurvivesTheFileByteForByte) {
  // The golden report of tests/anova (its numbers are checked there against exact sums).
  const std::string golden = ReadFile(fs::path(ONDREL_TEST_DATA) / "anova/dic_contagens.golden");
  ASSERT_FALSE(golden.empty());
  const fs::path file = dir / "dic.rtf";
  const BatchRun r =
      Batch("anova --table dic_contagens.csv --model trat --response lagartas --rtf '" +
            file.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, golden);
  EXPECT_EQ(ReportText(ReadRtf(ReadFile(file))), golden);
}

TEST_F(BatchRtf, FailedSaveGivesMessageAndStatusOneAndKeepsTheReport) {
  // A folder that cannot be written: under a plain file (this holds even for root,
  // who may write in any folder whatever its permissions).
  std::ofstream(dir / "arquivo") << "x";
  const std::string command = "shapiro --coefficients 5";
  const BatchRun plain = Batch(command);
  const BatchRun r = Batch(command + " --rtf '" + (dir / "arquivo/sub/r.rtf").string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, plain.out);
  EXPECT_NE(r.err.find("Erro ao gravar o relatório em RTF"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("não é uma pasta"), std::string::npos) << r.err;
}

TEST_F(BatchRtf, NothingIsWrittenWhenNothingRanOrNothingWasReported) {
  const fs::path file = dir / "antigo.rtf";
  const std::string old = "{\\rtf1 antigo}";
  const std::string rtf = " --rtf '" + file.string() + "'";
  struct Case {
    std::string args;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      // Usage errors: the subcommand ran nothing.
      {"shapiro --coefficients" + rtf, 2, "falta o valor de --coefficients"},
      {"anova --table dic_cultivares.csv" + rtf, 2, "falta"},
      // A refusal that wrote no report.
      {"shapiro --coefficients 0,5" + rtf, 2, "N inválido"},
      {"kernel --table nao_existe.csv --column x" + rtf, 1, "Erro ao carregar"},
      // The option itself misused.
      {"shapiro --coefficients 5 --rtf", 2, "falta o valor de --rtf"},
      {"shapiro --coefficients 5" + rtf + rtf, 2, "--rtf dado mais de uma vez"},
      {"convert dic_cultivares.csv x.fdt" + rtf, 2, "convert não escreve relatório"},
      {"eval NormalCdf 0" + rtf, 2, "eval não escreve relatório"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::ofstream(file, std::ios::binary) << old;
    const BatchRun r = Batch(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(file), old);
  }
  EXPECT_FALSE(fs::exists(fs::path(ONDREL_EXAMPLES) / "x.fdt"));
}

TEST(ReportDocument, LinesBecomeParagraphsAndBack) {
  // Table of (report text, paragraphs expected): CR LF, lone CR and lone LF end a
  // line as in the window; the text after the last line end is a paragraph of its own.
  struct Case {
    std::string text;
    std::vector<std::string> paragraphs;
  };
  const std::vector<Case> cases = {
      {"", {""}},
      {"a\r\n", {"a", ""}},
      {"FV\tGL\r\n\r\nção {x} \\ €\r\n", {"FV\tGL", "", "ção {x} \\ €", ""}},
      {"um\rdois\nfim", {"um", "dois", "fim"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Document doc = ReadRtf(WriteRtf(ReportDocument(c.text)));
    ASSERT_EQ(doc.paragraphs.size(), c.paragraphs.size());
    for (std::size_t i = 0; i < c.paragraphs.size(); ++i) {
      std::string text;
      for (const rtf::Run& r : doc.paragraphs[i].runs) text += r.text;
      EXPECT_EQ(text, c.paragraphs[i]);
    }
  }
  EXPECT_EQ(ReportText(ReportDocument("a\r\n\r\nb\r\n")), "a\r\n\r\nb\r\n");
}

}  // namespace
}  // namespace ondrel::rtf
