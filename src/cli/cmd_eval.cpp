// ondrel-batch eval FUNCTION ARG...: evaluates one distribution, quantile or special
// function by its name, with the arguments in the order of its declaration and the
// error out-parameter left out. Prints the value with 21 significant digits and,
// for a function with an error out-parameter, "err N" on a second line.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "cli/command_registry.h"
#include "numerics/probability.h"
#include "numerics/studentized_range.h"
#include "numerics/waller_duncan.h"

namespace ondrel::cli {
namespace {

enum class Kind { kInteger, kReal, kIntegerOrReal };

struct Param {
  const char* name;
  Kind kind;
};

struct Arg {
  Extended real = 0;
  long long integer = 0;
  bool isInteger = false;
  int Int() const { return static_cast<int>(integer); }
};

using Args = std::vector<Arg>;

struct Function {
  const char* name;
  std::vector<Param> params;
  bool hasErr;
  bool hasCopy;  // differs in the copy used by the mean-comparison tests
  const char* meaning;
  std::function<Extended(const Args&, int& err, ProbabilityCopy copy)> eval;
};

const std::vector<Function>& Functions() {
  using K = Kind;
  static const std::vector<Function> functions = {
      {"NormalCdf",
       {{"z", K::kReal}},
       false,
       false,
       "Phi(z)",
       [](const Args& a, int&, ProbabilityCopy) { return NormalCdf(a[0].real); }},
      {"NormalQuantile",
       {{"p", K::kReal}},
       false,
       false,
       "Phi^-1(p), AS 241",
       [](const Args& a, int&, ProbabilityCopy) { return NormalQuantile(a[0].real); }},
      {"TCdf",
       {{"df", K::kInteger}, {"t", K::kReal}},
       false,
       false,
       "t lower tail",
       [](const Args& a, int&, ProbabilityCopy) { return TCdf(a[0].Int(), a[1].real); }},
      {"apinvte",
       {{"df", K::kIntegerOrReal}, {"p", K::kReal}},
       false,
       true,
       "t quantile (df inteiro ou real)",
       [](const Args& a, int&, ProbabilityCopy c) {
         return a[0].isInteger ? apinvte(a[0].Int(), a[1].real, c)
                               : apinvte(a[0].real, a[1].real, c);
       }},
      {"TDensity",
       {{"df", K::kReal}, {"t", K::kReal}},
       false,
       false,
       "t density (Double)",
       [](const Args& a, int&, ProbabilityCopy) {
         return static_cast<Extended>(TDensity(a[0].real, a[1].real));
       }},
      {"FCdf",
       {{"df1", K::kInteger}, {"df2", K::kInteger}, {"f", K::kReal}},
       false,
       true,
       "F lower tail, AS 63",
       [](const Args& a, int&, ProbabilityCopy c) {
         return FCdf(a[0].Int(), a[1].Int(), a[2].real, c);
       }},
      {"FCdfApprox",
       {{"df1", K::kInteger}, {"df2", K::kInteger}, {"f", K::kReal}},
       false,
       true,
       "F lower tail, Peizer-Pratt",
       [](const Args& a, int&, ProbabilityCopy c) {
         return FCdfApprox(a[0].Int(), a[1].Int(), a[2].real, c);
       }},
      {"FQuantile",
       {{"df1", K::kInteger}, {"df2", K::kInteger}, {"p", K::kReal}},
       false,
       true,
       "F quantile, secant",
       [](const Args& a, int&, ProbabilityCopy c) {
         return FQuantile(a[0].Int(), a[1].Int(), a[2].real, c);
       }},
      {"FQuantileApprox",
       {{"df1", K::kInteger}, {"df2", K::kInteger}, {"p", K::kReal}},
       false,
       false,
       "F quantile, cube-root normal approximation",
       [](const Args& a, int&, ProbabilityCopy) {
         return FQuantileApprox(a[0].Int(), a[1].Int(), a[2].real);
       }},
      {"ChiSquareQuantile",
       {{"df", K::kInteger}, {"p", K::kReal}},
       false,
       false,
       "chi-square quantile, AS 91",
       [](const Args& a, int&, ProbabilityCopy) {
         return ChiSquareQuantile(a[0].Int(), a[1].real);
       }},
      {"ChiSquareQuantileWH",
       {{"p", K::kReal}, {"df", K::kReal}},
       false,
       false,
       "chi-square quantile, Wilson-Hilferty",
       [](const Args& a, int&, ProbabilityCopy) {
         return ChiSquareQuantileWH(a[0].real, a[1].real);
       }},
      {"ChiSquareCdf",
       {{"x", K::kReal}, {"df", K::kReal}},
       false,
       false,
       "chi-square lower tail",
       [](const Args& a, int&, ProbabilityCopy) { return ChiSquareCdf(a[0].real, a[1].real); }},
      {"LnGamma",
       {{"x", K::kReal}},
       true,
       false,
       "ln Gamma(x), Lanczos",
       [](const Args& a, int& err, ProbabilityCopy) { return LnGamma(a[0].real, err); }},
      {"LnGammaStirling",
       {{"x", K::kReal}},
       false,
       false,
       "ln Gamma(x), Stirling",
       [](const Args& a, int&, ProbabilityCopy) { return LnGammaStirling(a[0].real); }},
      {"GammaP",
       {{"a", K::kReal}, {"x", K::kReal}},
       true,
       false,
       "P(a, x), AS 239",
       [](const Args& a, int& err, ProbabilityCopy) { return GammaP(a[0].real, a[1].real, err); }},
      {"GammaIncLower",
       {{"lnGammaA", K::kReal}, {"a", K::kReal}, {"x", K::kReal}},
       false,
       false,
       "P(a, x) given ln Gamma(a), AS 91",
       [](const Args& a, int&, ProbabilityCopy) {
         return GammaIncLower(a[0].real, a[1].real, a[2].real);
       }},
      {"GammaCdf",
       {{"s", K::kReal}, {"a", K::kReal}, {"x", K::kReal}},
       false,
       false,
       "gamma lower tail (scale s, shape a)",
       [](const Args& a, int&, ProbabilityCopy) {
         return GammaCdf(a[0].real, a[1].real, a[2].real);
       }},
      {"PoissonCdf",
       {{"k", K::kInteger}, {"m", K::kReal}},
       false,
       false,
       "P(Y <= k), Poisson",
       [](const Args& a, int&, ProbabilityCopy) { return PoissonCdf(a[0].Int(), a[1].real); }},
      {"IncompleteBeta",
       {{"x", K::kReal}, {"p", K::kReal}, {"q", K::kReal}},
       true,
       false,
       "I_x(p, q)",
       [](const Args& a, int& err, ProbabilityCopy) {
         return IncompleteBeta(a[0].real, a[1].real, a[2].real, err);
       }},
      {"BetaContinuedFraction",
       {{"x", K::kReal}, {"p", K::kReal}, {"q", K::kReal}},
       false,
       false,
       "continued fraction of I_x(p, q)",
       [](const Args& a, int&, ProbabilityCopy) {
         return BetaContinuedFraction(a[0].real, a[1].real, a[2].real);
       }},
      {"BinomialCdf",
       {{"pi", K::kReal}, {"n", K::kReal}, {"y", K::kReal}},
       true,
       false,
       "P(Y <= y), binomial",
       [](const Args& a, int& err, ProbabilityCopy) {
         return BinomialCdf(a[0].real, a[1].real, a[2].real, err);
       }},
      {"GammaQuantile",
       {{"s", K::kReal}, {"a", K::kReal}, {"p", K::kReal}},
       true,
       false,
       "gamma quantile by search",
       [](const Args& a, int& err, ProbabilityCopy) {
         return GammaQuantile(a[0].real, a[1].real, a[2].real, err);
       }},
      {"ChiSquareQuantileSearch",
       {{"p", K::kReal}, {"df", K::kReal}},
       true,
       false,
       "chi-square quantile through GammaQuantile",
       [](const Args& a, int& err, ProbabilityCopy) {
         return ChiSquareQuantileSearch(a[0].real, a[1].real, err);
       }},
      {"NoncentralTCdf",
       {{"delta", K::kReal}, {"df", K::kReal}, {"t", K::kReal}},
       false,
       false,
       "noncentral t lower tail",
       [](const Args& a, int&, ProbabilityCopy) {
         return NoncentralTCdf(a[0].real, a[1].real, a[2].real);
       }},
      {"NoncentralTQuantile",
       {{"delta", K::kReal}, {"df", K::kReal}, {"p", K::kReal}},
       true,
       false,
       "noncentral t quantile",
       [](const Args& a, int& err, ProbabilityCopy) {
         return NoncentralTQuantile(a[0].real, a[1].real, a[2].real, err);
       }},
      {"NoncentralChiSquareCdf",
       {{"lambda", K::kReal}, {"df", K::kReal}, {"x", K::kReal}},
       false,
       false,
       "noncentral chi-square lower tail",
       [](const Args& a, int&, ProbabilityCopy) {
         return NoncentralChiSquareCdf(a[0].real, a[1].real, a[2].real);
       }},
      {"PeizerPrattG",
       {{"x", K::kReal}},
       false,
       false,
       "g(x) of Peizer-Pratt",
       [](const Args& a, int&, ProbabilityCopy) { return PeizerPrattG(a[0].real); }},
      {"StudentizedRangeCdf",
       {{"q", K::kReal}, {"r", K::kReal}, {"nu", K::kReal}},
       true,
       false,
       "P(Q <= q), studentized range, AS 190",
       [](const Args& a, int& err, ProbabilityCopy) {
         return StudentizedRangeCdf(a[0].real, a[1].real, a[2].real, err);
       }},
      {"StudentizedRangeQuantile",
       {{"r", K::kReal}, {"nu", K::kReal}, {"p", K::kReal}},
       true,
       false,
       "studentized range quantile",
       [](const Args& a, int& err, ProbabilityCopy) {
         return StudentizedRangeQuantile(a[0].real, a[1].real, a[2].real, err);
       }},
      {"WallerDuncanT",
       {{"Fc", K::kReal}, {"f", K::kReal}, {"q", K::kReal}, {"K", K::kReal}},
       false,
       false,
       "Waller-Duncan critical t (Double)",
       [](const Args& a, int&, ProbabilityCopy) {
         return static_cast<Extended>(
             WallerDuncanT(static_cast<double>(a[0].real), static_cast<double>(a[1].real),
                           static_cast<double>(a[2].real), static_cast<double>(a[3].real)));
       }},
      {"CreateN0LogFunc",
       {{"t", K::kReal}, {"Fc", K::kReal}, {"q", K::kReal}, {"f", K::kReal}, {"x", K::kReal}},
       false,
       false,
       "log N0(x) of the Waller-Duncan numerator (Double)",
       [](const Args& a, int&, ProbabilityCopy) {
         const TLogFunc n0 =
             CreateN0LogFunc(static_cast<double>(a[0].real), static_cast<double>(a[1].real),
                             static_cast<double>(a[2].real), static_cast<double>(a[3].real));
         return static_cast<Extended>(n0(static_cast<double>(a[4].real)));
       }},
      {"CreateD0LogFunc",
       {{"t", K::kReal}, {"Fc", K::kReal}, {"q", K::kReal}, {"f", K::kReal}, {"x", K::kReal}},
       false,
       false,
       "log D0(x) of the Waller-Duncan denominator (Double)",
       [](const Args& a, int&, ProbabilityCopy) {
         const TLogFunc d0 =
             CreateD0LogFunc(static_cast<double>(a[0].real), static_cast<double>(a[1].real),
                             static_cast<double>(a[2].real), static_cast<double>(a[3].real));
         return static_cast<Extended>(d0(static_cast<double>(a[4].real)));
       }},
  };
  return functions;
}

std::string Signature(const Function& f) {
  std::string s = f.name;
  for (const Param& p : f.params) {
    s += ' ';
    s += p.name;
    if (p.kind == Kind::kInteger) s += ":int";
  }
  return s;
}

std::string HelpText() {
  std::string text =
      "Uso: ondrel-batch eval [--copia-testes] FUNÇÃO ARG...\n\n"
      "Calcula uma função de probabilidade pelo nome, com os argumentos na ordem abaixo\n"
      "(\":int\" marca um argumento inteiro; o parâmetro de erro é omitido). Escreve o valor\n"
      "com 21 algarismos significativos e, para as funções com código de erro, \"err N\"\n"
      "na linha seguinte. Números com \".\" decimal.\n\n"
      "  --copia-testes  usa a cópia dos testes de comparação de médias (apinvte devolve 0\n"
      "                  para p fora de [0, 1]; FCdf e FCdfApprox não substituem f pequeno\n"
      "                  nem limitam o valor a [0, 1]); vale para as funções marcadas com *.\n\n"
      "Funções:\n";
  for (const Function& f : Functions()) {
    std::string line = "  " + Signature(f);
    if (f.hasErr) line += " [err]";
    if (f.hasCopy) line += " *";
    line.resize(std::max<std::size_t>(line.size() + 1, 58), ' ');
    text += line + f.meaning + "\n";
  }
  return text;
}

bool ParseArg(const std::string& text, Kind kind, Arg& arg) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long integer = std::strtoll(text.c_str(), &end, 10);
  const bool isInteger = *end == '\0' && errno == 0 && integer >= std::numeric_limits<int>::min() &&
                         integer <= std::numeric_limits<int>::max();
  if (kind == Kind::kInteger && !isInteger) return false;
  errno = 0;
  const Extended real = std::strtold(text.c_str(), &end);
  if (*end != '\0' || errno == ERANGE) return false;
  arg.real = real;
  arg.integer = isInteger ? integer : 0;
  arg.isInteger = isInteger;
  return true;
}

int Run(const std::vector<std::string>& args) {
  ProbabilityCopy copy = ProbabilityCopy::kMain;
  std::vector<std::string> rest;
  for (const std::string& a : args) {
    if (a == "--copia-testes") {
      copy = ProbabilityCopy::kComparisons;
    } else {
      rest.push_back(a);
    }
  }
  if (rest.empty()) {
    std::cerr << "Uso: ondrel-batch eval [--copia-testes] FUNÇÃO ARG... (veja --help)\n";
    return kBadUsage;
  }
  const Function* function = nullptr;
  for (const Function& f : Functions()) {
    if (rest[0] == f.name) function = &f;
  }
  if (function == nullptr) {
    std::cerr << "ondrel-batch eval: função desconhecida: " << rest[0] << "\n";
    return kBadUsage;
  }
  if (rest.size() - 1 != function->params.size()) {
    std::cerr << "Uso: ondrel-batch eval " << Signature(*function) << "\n";
    return kBadUsage;
  }
  Args values(function->params.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!ParseArg(rest[i + 1], function->params[i].kind, values[i])) {
      std::cerr << "ondrel-batch eval: argumento inválido para " << function->params[i].name << ": "
                << rest[i + 1] << "\n";
      return kBadUsage;
    }
  }
  int err = 0;
  const Extended value = function->eval(values, err, copy);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%#.21Lg", value);
  std::cout << buffer << "\n";
  if (function->hasErr) std::cout << "err " << err << "\n";
  return kDone;
}

const bool registered = RegisterCommand(
    {"eval", "calcula uma função de probabilidade pelo nome", HelpText(), Run, false});

}  // namespace
}  // namespace ondrel::cli
