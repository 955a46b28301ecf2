// A dose-response trial through ondrel-batch: two cultivars by five doses of
// nitrogen in four blocks, with a cubic regression on the doses and a set of
// contrasts, on the dose line and within each cultivar (the split of
// cultivar*dose). The whole report is compared with a golden file (layout); its
// key numbers are checked against an independent computation here (the means
// from the table, a QR least-squares fit, the contrasts by hand). To rewrite the
// golden file after a deliberate change, run with ONDREL_UPDATE_GOLDEN=1 and
// review the diff.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using LD = long double;

const std::string kData = std::string(ONDREL_TEST_DATA) + "/contrasts";

// Standard error is dropped, or mixed into the output with withErrors.
std::string RunBatch(const std::string& args, int* status, bool withErrors = false) {
  const std::string command = "cd '" + kData + "' && '" + ONDREL_BATCH + "' " + args +
                              (withErrors ? " 2>&1" : " 2>/dev/null");
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  const int s = pclose(pipe);
  *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kArgs =
    "anova --table dose_resposta.csv --model bloco --model cultivar --model dose "
    "--model 'cultivar*dose' --response produtividade "
    "--test dose:regression --regression 'dose:X,X^2,X^3' "
    "--test dose:contrasts --contrast 'dose:4,-1,-1,-1,-1' --contrast 'dose:0,1,1,-1,-1' "
    "--contrast 'dose:0,1,-1' "
    "--test 'cultivar*dose:regression:0.05:dose' --regression 'cultivar*dose:3,1,2' "
    "--test 'cultivar*dose:contrasts:0.05:dose' --contrast 'cultivar*dose:4,-1,-1,-1,-1'";

struct Trial {
  std::string report;
  int status = -1;
};

const Trial& DoseTrial() {
  static const Trial trial = [] {
    Trial t;
    t.report = RunBatch(kArgs, &t.status);
    return t;
  }();
  return trial;
}

TEST(ContrastGolden, DoseResponseReportMatchesTheGoldenFile) {
  const Trial& t = DoseTrial();
  ASSERT_EQ(t.status, 0);
  const std::string path = kData + "/dose_resposta.golden";
  if (std::getenv("ONDREL_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << t.report;
    GTEST_SKIP() << "rewrote " << path;
  }
  EXPECT_EQ(t.report, ReadFile(path));
}

// ---- the independent side ----

struct Plot {
  int bloco;
  std::string cultivar;
  int dose;
  LD y;
};

std::vector<Plot> ReadTrial() {
  std::ifstream in(kData + "/dose_resposta.csv");
  std::string line;
  std::getline(in, line);
  std::vector<Plot> plots;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string b, c, d, y;
    std::getline(s, b, ';');
    std::getline(s, c, ';');
    std::getline(s, d, ';');
    std::getline(s, y, ';');
    plots.push_back({std::stoi(b), c, std::stoi(d), std::stold(y)});
  }
  return plots;
}

// Least squares of y on (1, x, x², x³) by modified Gram-Schmidt.
std::vector<LD> Cubic(const std::vector<LD>& x, const std::vector<LD>& y) {
  const std::size_t n = x.size(), q = 4;
  std::vector<std::vector<LD>> a(q, std::vector<LD>(n));
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t c = 0; c < q; ++c) a[c][j] = std::pow(x[j], static_cast<LD>(c));
  }
  std::vector<std::vector<LD>> r(q, std::vector<LD>(q, 0));
  std::vector<LD> rhs = y;
  std::vector<LD> qy(q);
  for (std::size_t c = 0; c < q; ++c) {
    for (std::size_t p = 0; p < c; ++p) {
      LD d = 0;
      for (std::size_t j = 0; j < n; ++j) d += a[p][j] * a[c][j];
      r[p][c] = d;
      for (std::size_t j = 0; j < n; ++j) a[c][j] -= d * a[p][j];
    }
    LD norm = 0;
    for (std::size_t j = 0; j < n; ++j) norm += a[c][j] * a[c][j];
    norm = std::sqrt(norm);
    r[c][c] = norm;
    for (std::size_t j = 0; j < n; ++j) a[c][j] /= norm;
    LD d = 0;
    for (std::size_t j = 0; j < n; ++j) d += a[c][j] * rhs[j];
    qy[c] = d;
    for (std::size_t j = 0; j < n; ++j) rhs[j] -= d * a[c][j];
  }
  std::vector<LD> b(q);
  for (std::size_t c = q; c-- > 0;) {
    LD s = qy[c];
    for (std::size_t k = c + 1; k < q; ++k) s -= r[c][k] * b[k];
    b[c] = s / r[c][c];
  }
  return b;
}

// The estimates b0..b3 printed in the `nth` (0-based) estimates table at or after
// `from` whose model has four parameters.
std::vector<double> CubicEstimates(const std::string& report, std::size_t from) {
  const std::string header =
      "Parâmetro     Estimativa         SE          H0: Par=0        Pr>|t|\r\n";
  std::size_t p = from;
  for (int model = 0; model < 3; ++model) p = report.find(header, p) + header.size();
  p = report.find("\r\n", p) + 2;  // the dashes
  std::vector<double> b;
  for (int t = 0; t < 4; ++t) {
    b.push_back(std::stod(report.substr(p + 2, 22)));
    p = report.find("\r\n", p) + 2;
  }
  return b;
}

double ValueAfter(const std::string& report, const std::string& key, std::size_t from) {
  const std::size_t p = report.find(key, from);
  return p == std::string::npos ? NAN : std::stod(report.substr(p + key.size(), 19));
}

TEST(ContrastGolden, KeyNumbersAgreeWithAnIndependentComputation) {
  const Trial& t = DoseTrial();
  ASSERT_EQ(t.status, 0);
  const std::string& r = t.report;
  const auto plots = ReadTrial();
  ASSERT_EQ(plots.size(), 40u);
  const std::vector<LD> doses{0, 40, 80, 120, 160};

  std::map<int, LD> doseMean;
  std::map<std::pair<std::string, int>, LD> cellMean;
  for (const auto& p : plots) {
    doseMean[p.dose] += p.y / 8;
    cellMean[{p.cultivar, p.dose}] += p.y / 4;
  }
  std::vector<LD> m;
  for (const LD d : doses) m.push_back(doseMean[static_cast<int>(d)]);

  // The cubic on the five dose means (each of 8 plots).
  const std::size_t doseSection = r.find("Regressão para a FV dose\r\n");
  ASSERT_NE(doseSection, std::string::npos);
  const auto b = Cubic(doses, m);
  const auto printed = CubicEstimates(r, doseSection);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(printed[static_cast<std::size_t>(i)],
                static_cast<double>(b[static_cast<std::size_t>(i)]),
                1e-6 + 1e-6 * std::fabs(static_cast<double>(b[static_cast<std::size_t>(i)])))
        << "b" << i;
  }

  // The contrasts of the dose line: dose 0 against the others, the two low
  // against the two high doses, 40 against 80.
  const std::size_t contrasts = r.find("Contraste para a FV dose\r\n");
  ASSERT_NE(contrasts, std::string::npos);
  const LD c1 = m[0] - (m[1] + m[2] + m[3] + m[4]) / 4;
  const LD c2 = (m[1] + m[2]) / 2 - (m[3] + m[4]) / 2;
  const LD c3 = m[1] - m[2];
  std::size_t at = contrasts;
  for (const LD expected : {c1, c2, c3}) {
    at = r.find("Estimativa       : ", at);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(ValueAfter(r, "Estimativa       : ", at), static_cast<double>(expected), 1e-8);
    ++at;
  }
  EXPECT_NE(r.find("CONTRASTE NÚMERO 3\r\n", contrasts), std::string::npos);
  EXPECT_NE(r.find("TABELA DE ANÁLISE DE VARIÂNCIA DOS CONTRASTES", contrasts), std::string::npos);

  // Within each cultivar (codes 1 and 2 in the order of the sorted cultivar
  // names: BRS, then IAC), the cubic on its four-plot means and the contrast of
  // dose 0 against the rest.
  const std::size_t split = r.find("Análise do desdobramento de dose dentro de cada nível de:");
  ASSERT_NE(split, std::string::npos);
  std::size_t from = split;
  for (const char* cultivar : {"BRS", "IAC"}) {
    SCOPED_TRACE(cultivar);
    std::vector<LD> cm;
    for (const LD d : doses) cm.push_back(cellMean[{cultivar, static_cast<int>(d)}]);
    from = r.find("Análise de regressão para o \r\n", from);
    ASSERT_NE(from, std::string::npos);
    const auto bc = Cubic(doses, cm);
    const auto pc = CubicEstimates(r, from);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(pc[i], static_cast<double>(bc[i]),
                  1e-6 + 1e-6 * std::fabs(static_cast<double>(bc[i])));
    }
    ++from;
  }
  std::size_t cat = split;
  for (const char* cultivar : {"BRS", "IAC"}) {
    SCOPED_TRACE(cultivar);
    LD rest = 0;
    for (const LD d : {40, 80, 120, 160}) rest += cellMean[{cultivar, static_cast<int>(d)}] / 4;
    cat = r.find("Contraste entre médias para o \r\n", cat);
    ASSERT_NE(cat, std::string::npos);
    EXPECT_NEAR(ValueAfter(r, "Estimativa       : ", cat),
                static_cast<double>(cellMean[{cultivar, 0}] - rest), 1e-8);
    EXPECT_NE(r.find("NMS Scheffé      : ", cat), std::string::npos);
    ++cat;
  }
  // The split's regression leaves out its title.
  EXPECT_EQ(r.find("Regressão para a FV", split), std::string::npos);
}

TEST(ContrastGolden, BatchRefusesIncompleteOrWrongOptions) {
  const std::string base =
      "anova --table dose_resposta.csv --model bloco --model dose --response produtividade ";
  // (options, exit status): 2 is bad usage.
  const std::vector<std::pair<std::string, int>> cases{
      {"--test dose:regression --regression 'dose:X,X^2'", 0},
      {"--test dose:regression --regression 'dose:1,Ln(X)'", 0},
      {"--test dose:regression", 2},                          // no terms
      {"--regression dose:X", 2},                             // no regression slot
      {"--test dose:regression --regression 'dose:X,X^7'", 2},  // unknown term
      {"--test dose:regression --regression dose:X,1", 2},    // the same term twice
      {"--test dose:regression --regression dose:1,2,3,4,5,6,7,8,9,10,11", 2},
      {"--test dose:regression --regression fertilizante:X", 2},  // unknown source
      {"--test dose:contrasts --contrast dose:1,-1", 0},
      {"--test dose:contrasts", 0},  // no contrast: nothing
      {"--contrast dose:1,-1", 2},   // no contrasts slot
      {"--test dose:contrasts --contrast dose", 2},
  };
  for (const auto& [options, expected] : cases) {
    int status = -1;
    const std::string out = RunBatch(base + options, &status);
    EXPECT_EQ(status, expected) << options;
  }
  // Without any --contrast the slot writes nothing after the table.
  int status = -1;
  const std::string none = RunBatch(base + "--test dose:contrasts", &status);
  EXPECT_EQ(none.find("Contraste para a FV"), std::string::npos);
  // A refused list is told on standard error and leaves the next one the first.
  const std::string refused = RunBatch(
      base + "--test dose:contrasts --contrast dose:1,1,-1 --contrast dose:1,-1", &status, true);
  EXPECT_EQ(status, 1);  // the run goes on, but the refusal is the exit status
  EXPECT_NE(refused.find("Esse não é um contraste, pois não soma zero!\nErros foram encontrados!"),
            std::string::npos);
  EXPECT_NE(refused.find("CONTRASTE NÚMERO 1\r\n"), std::string::npos);
  EXPECT_EQ(refused.find("CONTRASTE NÚMERO 2"), std::string::npos);
}

}  // namespace
