/*
 * Checks the kernel density report at two levels. One test builds a small estimate in memory and
 * compares the report text byte for byte. The others run ondrel-batch kernel through a shell and
 * judge it from outside: exit status, captured standard output and the files it writes to the
 * temporary directory. RunBatch carries each of these runs, and its callers put shell quotes
 * around the paths they pass, as kTable already does.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/report.h"
#include "kernel/density_chart.h"
#include "kernel/kernel_report.h"
#include "support/batch_process.h"

namespace ondrel::kernel {
namespace {

TEST(Report, MatricesInFixedColumns) {
  // Layout by hand: "\r\n" + title + "\r\n", each value right-aligned in 15 characters
  // with 12 decimals and one blank after it, each row ended by an empty line.
  Report report;
  const std::vector<double> data = {-1.5, 2.25};
  DensityEstimate e;
  e.x = {-3.5L, 10.125L};
  // The first value has 15 decimals, so the expected 0.000123456789 also shows the tail 012 being
  // rounded away. Small values stay in fixed notation and do not switch to an exponent.
  e.f = {0.000123456789012L, 0.0625L};
  WriteKernelReport(report, data, e);
  const std::string expected =
      "\r\nDados originais\r\n"
      "-1.500000000000 \r\n\r\n"
      " 2.250000000000 \r\n\r\n"
      "\r\nDensity kernel estimator\r\n"
      "-3.500000000000  0.000123456789 \r\n\r\n"
      "10.125000000000  0.062500000000 \r\n\r\n";
  EXPECT_EQ(report.Text(), expected);
  Report failed;
  PrintMatrixError(failed, "Density kernel estimator");
  EXPECT_EQ(failed.Text(),
            "\r\nMatriz  Density kernel estimator não foi impressa devido a ocorrência de um erro "
            "\r\n");
}

std::string Temp(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("ondrel_kernel_test_" + name)).string();
}

// The arguments go into the shell command as they are, so a path with blanks must arrive quoted.
// Standard error is dropped, which leaves only the program's standard output in the result.
test::BatchResult RunBatch(const std::string& args) {
  const std::string command = std::string("'") + ONDREL_BATCH + "' kernel " + args + " 2>/dev/null";
  test::BatchResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  // pclose waits for the child and returns a wait status, not an exit code. A child ended by a
  // signal gives -1, which matches no status expected here.
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

const std::string kTable = std::string("'") + ONDREL_TEST_DATA + "/kernel/alturas.csv'";

TEST(Batch, ReportEstimatesAndChartFiles) {
  const std::string tsv = Temp("est.tsv");
  const std::string svg = Temp("chart.svg");
  const std::string png = Temp("chart.png");
  const std::string pdf = Temp("chart.pdf");
  const auto r = RunBatch("--table " + kTable +
                          " --column altura --kernel epanechnikov --bandwidth h3 --points 50"
                          " --estimates '" +
                          tsv + "' --chart '" + svg + "'");
  ASSERT_EQ(r.status, 0);
  // The report: header, the 23 values read (blanks left out) ascending, then 50 rows.
  ASSERT_EQ(r.out.rfind("   Kernel estimator  \r\n\r\n\r\n\r\nDados originais\r\n", 0), 0u);
  // Two neighbouring values pin the ascending order, and the next check finds 21.3 directly before
  // the second title, so it is the last value.
  EXPECT_NE(r.out.find("\r\n 8.700000000000 \r\n\r\n 9.800000000000 \r\n"), std::string::npos);
  EXPECT_NE(r.out.find("\r\n21.300000000000 \r\n\r\n\r\nDensity kernel estimator\r\n"),
            std::string::npos);
  // Row 20 of R's plain sum for h3 and the Epanechnikov kernel
  // (tests/data/kernel/alturas_reference.tsv), at 12 decimals.
  std::ifstream ref(std::string(ONDREL_TEST_DATA) + "/kernel/alturas_reference.tsv");
  std::string line;
  std::string x20;
  std::string f20;
  // Fields are compared as text, so a heading line simply fails to match and needs no special
  // case.
  while (std::getline(ref, line)) {
    std::istringstream s(line);
    std::string rule, kernel, h, i;
    s >> rule >> kernel >> h >> i;
    if (rule == "h3" && kernel == "epanechnikov" && i == "20") s >> x20 >> f20;
  }
  // std::stod throws on an empty string, so a missing reference row must stop the test here.
  ASSERT_FALSE(x20.empty());
  char row[80];
  std::snprintf(row, sizeof row, "\r\n%15.12f %15.12f \r\n", std::stod(x20), std::stod(f20));
  EXPECT_NE(r.out.find(row), std::string::npos) << row;

  const std::string est = test::ReadWholeFile(tsv);
  EXPECT_EQ(est.rfind("x\tf(x)\n", 0), 0u);
  // One heading line and 50 points make 51 line ends.
  EXPECT_EQ(std::count(est.begin(), est.end(), '\n'), 51);
  EXPECT_NE(test::ReadWholeFile(svg).find("<svg"), std::string::npos);

  ASSERT_EQ(
      RunBatch("--table " + kTable + " --column altura --no-report --chart '" + png + "'").status,
      0);
  // rfind with position 0 can match only at the start, which makes it a prefix test.
  EXPECT_EQ(test::ReadWholeFile(png).rfind("\x89PNG\r\n\x1a\n", 0), 0u);
  const auto quiet =
      RunBatch("--table " + kTable + " --column altura --no-report --chart '" + pdf + "'");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_TRUE(quiet.out.empty());
  const std::string pdfBytes = test::ReadWholeFile(pdf);
  EXPECT_EQ(pdfBytes.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdfBytes.find("/Title (densidade kernel)"), std::string::npos);
  for (const auto& p : {tsv, svg, png, pdf}) std::filesystem::remove(p);
}

TEST(Batch, StatusOfRefusalsAndBadUsage) {
  struct Case {
    std::string args;
    int status;
  };
  // Status 1 goes with a table that cannot be read or a column of the wrong type, 2 with bad
  // arguments, including a column name the table lacks. The pair 10 and 11 brackets the least
  // number of points, and 0,75 shows that a decimal comma is accepted.
  const Case cases[] = {
      {"--table " + kTable + " --column variedade", 1},  // a text column
      {"--table " + kTable + " --column nada", 2},
      {"--table /nonexistent/x.csv --column altura", 1},
      {"--table " + kTable + " --column altura --kernel cosine", 2},
      {"--table " + kTable + " --column altura --bandwidth 0", 2},
      {"--table " + kTable + " --column altura --bandwidth abc", 2},
      {"--table " + kTable + " --column altura --points 10", 2},
      {"--table " + kTable + " --column altura --points x", 2},
      {"--table " + kTable + " --column altura --chart a.bmp", 2},
      {"--column altura", 2},
      {"--table " + kTable + " --column altura --bandwidth 0,75 --points 11 --no-report", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RunBatch(c.args).status, c.status) << c.args;
}

}  // namespace
}  // namespace ondrel::kernel
