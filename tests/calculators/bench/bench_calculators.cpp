// Times one answer of each calculator at the hardest arguments found (noncentral
// quantiles at extreme probabilities and noncentralities, the chi-square search at
// the largest searched degrees of freedom, F at the largest degrees of freedom) and
// the whole-distribution tables. Prints the time of each and the worst.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "calculators/calculators.h"
#include "core/scripted_prompter.h"

using namespace ondrel;
using namespace ondrel::calculators;

int main() {
  struct Case {
    std::string name;
    // True means the calculator returned an answer. The answer itself is dropped, so this program
    // checks speed and refusal, not the numbers.
    std::function<bool(Prompter&)> run;
  };
  // The closure runs later, from the loop below, when l, v, x and p no longer exist. Hence the
  // capture by value: capturing by reference would leave dangling strings. The argument the mode
  // does not use is passed empty: x for a quantile, p for a probability.
  const auto t = [](std::string l, std::string v, std::string x, std::string p, Mode m) {
    return [=](Prompter& pr) { return TCalculation({l, v, x, p, m}, '.', pr).has_value(); };
  };
  const auto chi = [](std::string l, std::string v, std::string x, std::string p, Mode m) {
    return [=](Prompter& pr) { return ChiSquareCalculation({l, v, x, p, m}, '.', pr).has_value(); };
  };
  // Unlike t and chi, the first two slots here are both degrees of freedom, so there is no
  // noncentrality to pass.
  const auto f = [](std::string v1, std::string v2, std::string x, std::string p, Mode m) {
    return [=](Prompter& pr) { return FCalculation({v1, v2, x, p, m}, '.', pr).has_value(); };
  };
  const Mode P = Mode::Probability;
  const Mode Q = Mode::Quantile;
  const std::vector<Case> cases = {
      {"normal quantil p=1e-300",
       [](Prompter& pr) {
         return NormalCalculation({"0", "1", "", "1e-300", Mode::Quantile}, '.', pr).has_value();
       }},
      {"t prob delta=0 v=0.5 tc=1e6", t("0", "0.5", "1e6", "", P)},
      {"t prob delta=37 v=1 tc=40", t("37", "1", "40", "", P)},
      {"t prob delta=-37 v=1e6 tc=-30", t("-37", "1e6", "-30", "", P)},
      {"t prob delta=10 v=1e15 tc=12", t("10", "1e15", "12", "", P)},
      {"t quantil delta=30 v=1 p=1e-10", t("30", "1", "", "1e-10", Q)},
      {"t quantil delta=30 v=1 p=0.9999999", t("30", "1", "", "0.9999999", Q)},
      {"t quantil delta=-20 v=0.5 p=1e-6", t("-20", "0.5", "", "1e-6", Q)},
      {"t quantil delta=5 v=1e12 p=1e-12", t("5", "1e12", "", "1e-12", Q)},
      {"qui prob lambda=1e4 v=1 x=1e4", chi("10000", "1", "10000", "", P)},
      {"qui prob lambda=1e5 v=1e5 x=2e5", chi("100000", "100000", "200000", "", P)},
      {"qui prob lambda=0 v=1e6 x=1e6", chi("0", "1000000", "1000000", "", P)},
      {"qui quantil v=150000 p=1e-10", chi("0", "150000", "", "1e-10", Q)},
      {"qui quantil v=150000 p=0.9999999", chi("0", "150000", "", "0.9999999", Q)},
      {"qui quantil v=0.01 p=0.5", chi("0", "0.01", "", "0.5", Q)},
      {"F prob v1=25000 v2=25000 fc=1.01", f("25000", "25000", "1.01", "", P)},
      {"F prob v1=1 v2=25000 fc=3", f("1", "25000", "3", "", P)},
      {"F quantil v1=3500000 v2=3500000 p=0.5", f("3500000", "3500000", "", "0.5", Q)},
      {"F quantil v1=25000 v2=3 p=1e-6", f("25000", "3", "", "1e-6", Q)},
      {"binomial P(Y<=y) n=2e9 P=0.5",
       [](Prompter& pr) {
         return BinomialProbability({"0.5", "2000000000", "1000000000", Event::AtMost}, '.', pr)
             .has_value();
       }},
      {"poisson P(Y=y) k=1e9 y=1e9",
       [](Prompter& pr) {
         return PoissonProbability({"1e9", "1000000000", Event::Equal}, '.', pr).has_value();
       }},
      {"tabela binomial n=1e6 P=0.5",
       [](Prompter& pr) {
         return BinomialTable({"0.5", "1000000", ""}, '.', pr).has_value();
       }},
      {"tabela binomial n=1e4 P=1e-6",
       [](Prompter& pr) {
         return BinomialTable({"0.000001", "10000", ""}, '.', pr).has_value();
       }},
      {"tabela Poisson k=1e6",
       [](Prompter& pr) {
         return PoissonTable({"1000000", ""}, '.', pr).has_value();
       }},
  };
  double worst = 0;
  std::string worstName;
  for (const Case& c : cases) {
    // A new prompter for each case keeps one case's prompts out of the next, and building it
    // before the clock starts keeps its cost out of the time.
    ScriptedPrompter prompter;
    const auto start = std::chrono::steady_clock::now();
    bool ok = false;
    std::string fault;
    // A case that throws is reported on its own line and the remaining cases still run. ok stays
    // false then, so that line shows both "(recusado)" and "falha".
    try {
      ok = c.run(prompter);
    } catch (const std::exception& e) {
      fault = e.what();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The string joined for "falha" is a temporary that lives until the end of this full
    // expression, so its c_str() is valid throughout the printf call.
    std::printf("%-44s %10.2f ms%s%s\n", c.name.c_str(), ms, ok ? "" : "  (recusado)",
                fault.empty() ? "" : ("  falha: " + fault).c_str());
    // rfind with position 0 matches only at the start, so it is the "tabela" prefix of the name
    // that keeps a table out of the worst single answer. With times of 3, 8 and, for a table, 50
    // ms, the worst is 8. Refused and failed cases still count.
    if (c.name.rfind("tabela", 0) != 0 && ms > worst) {
      worst = ms;
      worstName = c.name;
    }
  }
  std::printf("pior resposta única: %.2f ms (%s)\n", worst, worstName.c_str());
  // The exit status is 0 even when cases were refused or failed; only the printed lines show it.
  return 0;
}
