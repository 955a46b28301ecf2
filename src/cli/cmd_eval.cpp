// ondrel-batch eval FUNCTION ARG...: evaluates one distribution, quantile or special
// function by its name, with the arguments in the order of its declaration. Prints
// the value with 21 significant digits and, for a function that refuses arguments
// outside its domain, "err 0" on a second line (the line the manual shows); a
// refused argument ends the command through the fault, with its message and exit 1.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/json_number.h"
#include "core/number_text.h"
#include "numerics/probability.h"
#include "numerics/studentized_range.h"
#include "numerics/waller_duncan.h"

namespace ondrel::cli {
namespace {

// Evaluates one numeric function chosen by name from a fixed catalogue. Each catalogue entry gives
// the parameter names and kinds and a small adapter that unpacks the arguments into the real call.
// Run finds the entry, checks the argument count, lets ParseArg convert each text by its kind, and
// calls the adapter. The help text is generated from the same catalogue, so names, order and marks
// shown to the user follow what is executed. The kinds matter in parsing, in the printed signature
// and in the choice between overloads.
enum class Kind { kInteger, kReal, kIntegerOrReal };

struct Param {
  const char* name;
  Kind kind;
};

// Holds both readings of one argument, because the adapters decide which one to pass on. The real
// value is set for every accepted argument, while the integer one counts only when isInteger is
// true and is 0 otherwise.
struct Arg {
  Extended real = 0;
  long long integer = 0;
  bool isInteger = false;
  // The narrowing loses nothing, because ParseArg stores an integer only when it fits in an int.
  int Int() const { return static_cast<int>(integer); }
};

using Args = std::vector<Arg>;

struct Function {
  const char* name;
  // The order is that of the command line and of the indexes used in eval: params[0] describes
  // a[0]. The length is also the required number of arguments.
  std::vector<Param> params;
  // Adds the mark in the help and the extra line after the value.
  bool hasErr;
  bool hasCopy;  // differs in the copy used by the mean-comparison tests
  const char* meaning;
  // Each adapter receives the flag of the copy, but only the entries with hasCopy look at it. An
  // adapter calls Int() only on a kInteger parameter or after testing isInteger, so it never reads
  // the 0 stored for a non-integer.
  std::function<Extended(const Args&, bool comparisonsCopy)> eval;
};

// The catalogue is built once and then stays unchanged, which lets Run keep a pointer to an entry.
// Argument order follows each function and not a common scheme: ChiSquareQuantile takes df before
// p, ChiSquareQuantileWH takes p before df. To add a function, keep the names, the kinds and the
// adapter's indexes in step.
const std::vector<Function>& Functions() {
  using K = Kind;
  static const std::vector<Function> functions = {
      {"NormalCdf",
       {{"z", K::kReal}},
       false,
       false,
       "Phi(z)",
       [](const Args& a, bool) { return NormalCdf(a[0].real); }},
      {"NormalQuantile",
       {{"p", K::kReal}},
       false,
       false,
       "Phi^-1(p), AS 241",
       [](const Args& a, bool) { return NormalQuantile(a[0].real); }},
      {"TCdf",
       {{"df", K::kInteger}, {"t", K::kReal}},
       false,
       false,
       "t lower tail",
       [](const Args& a, bool) { return TCdf(a[0].Int(), a[1].real); }},
      {"apinvte",
       {{"df", K::kIntegerOrReal}, {"p", K::kReal}},
       false,
       false,
       "t quantile (df inteiro ou real)",
       [](const Args& a, bool) {
         // The overload is chosen by how the argument was written: 10 calls the integer version
         // and 10.5 the real one. Both may be typed because the kind is kIntegerOrReal.
         return a[0].isInteger ? apinvte(a[0].Int(), a[1].real) : apinvte(a[0].real, a[1].real);
       }},
      {"TDensity",
       {{"df", K::kReal}, {"t", K::kReal}},
       false,
       false,
       "t density (Double)",
       [](const Args& a, bool) { return static_cast<Extended>(TDensity(a[0].real, a[1].real)); }},
      {"FCdf",
       {{"df1", K::kInteger}, {"df2", K::kInteger}, {"f", K::kReal}},
       false,
       true,
       "F lower tail, AS 63",
       [](const Args& a, bool copy) {
         // The flag picks the namespace; the arguments are the same in both cases.
         return copy ? comparisons_copy::FCdf(a[0].Int(), a[1].Int(), a[2].real)
                     : FCdf(a[0].Int(), a[1].Int(), a[2].real);
       }},
      {"FCdfApprox",
       {{"df1", K::kInteger}, {"df2", K::kInteger}, {"f", K::kReal}},
       false,
       true,
       "F lower tail, Peizer-Pratt",
       [](const Args& a, bool copy) {
         // The same choice as for FCdf. An entry that branches on the flag needs hasCopy set, or
         // the help would not mark it.
         return copy ? comparisons_copy::FCdfApprox(a[0].Int(), a[1].Int(), a[2].real)
                     : FCdfApprox(a[0].Int(), a[1].Int(), a[2].real);
       }},
      {"FQuantile",
       {{"df1", K::kInteger}, {"df2", K::kInteger}, {"p", K::kReal}},
       false,
       false,
       "F quantile, secant",
       [](const Args& a, bool) { return FQuantile(a[0].Int(), a[1].Int(), a[2].real); }},
      {"FQuantileApprox",
       {{"df1", K::kInteger}, {"df2", K::kInteger}, {"p", K::kReal}},
       false,
       false,
       "F quantile, cube-root normal approximation",
       [](const Args& a, bool) { return FQuantileApprox(a[0].Int(), a[1].Int(), a[2].real); }},
      {"ChiSquareQuantile",
       {{"df", K::kInteger}, {"p", K::kReal}},
       false,
       false,
       "chi-square quantile, AS 91",
       [](const Args& a, bool) { return ChiSquareQuantile(a[0].Int(), a[1].real); }},
      {"ChiSquareQuantileWH",
       {{"p", K::kReal}, {"df", K::kReal}},
       false,
       false,
       "chi-square quantile, Wilson-Hilferty",
       [](const Args& a, bool) { return ChiSquareQuantileWH(a[0].real, a[1].real); }},
      {"ChiSquareCdf",
       {{"x", K::kReal}, {"df", K::kReal}},
       false,
       false,
       "chi-square lower tail",
       [](const Args& a, bool) { return ChiSquareCdf(a[0].real, a[1].real); }},
      {"LnGamma",
       {{"x", K::kReal}},
       true,
       false,
       "ln Gamma(x), Lanczos",
       [](const Args& a, bool) { return LnGamma(a[0].real); }},
      {"LnGammaStirling",
       {{"x", K::kReal}},
       false,
       false,
       "ln Gamma(x), Stirling",
       [](const Args& a, bool) { return LnGammaStirling(a[0].real); }},
      {"GammaP",
       {{"a", K::kReal}, {"x", K::kReal}},
       true,
       false,
       "P(a, x), AS 239",
       [](const Args& a, bool) { return GammaP(a[0].real, a[1].real); }},
      {"GammaIncLower",
       {{"lnGammaA", K::kReal}, {"a", K::kReal}, {"x", K::kReal}},
       false,
       false,
       "P(a, x) given ln Gamma(a), AS 91",
       [](const Args& a, bool) { return GammaIncLower(a[0].real, a[1].real, a[2].real); }},
      {"GammaCdf",
       {{"s", K::kReal}, {"a", K::kReal}, {"x", K::kReal}},
       false,
       false,
       "gamma lower tail (scale s, shape a)",
       [](const Args& a, bool) { return GammaCdf(a[0].real, a[1].real, a[2].real); }},
      {"PoissonCdf",
       {{"k", K::kInteger}, {"m", K::kReal}},
       false,
       false,
       "P(Y <= k), Poisson",
       [](const Args& a, bool) { return PoissonCdf(a[0].Int(), a[1].real); }},
      {"IncompleteBeta",
       {{"x", K::kReal}, {"p", K::kReal}, {"q", K::kReal}},
       true,
       false,
       "I_x(p, q)",
       [](const Args& a, bool) { return IncompleteBeta(a[0].real, a[1].real, a[2].real); }},
      {"BetaContinuedFraction",
       {{"x", K::kReal}, {"p", K::kReal}, {"q", K::kReal}},
       false,
       false,
       "continued fraction of I_x(p, q)",
       [](const Args& a, bool) { return BetaContinuedFraction(a[0].real, a[1].real, a[2].real); }},
      {"BinomialCdf",
       {{"pi", K::kReal}, {"n", K::kReal}, {"y", K::kReal}},
       true,
       false,
       "P(Y <= y), binomial",
       [](const Args& a, bool) { return BinomialCdf(a[0].real, a[1].real, a[2].real); }},
      {"GammaQuantile",
       {{"s", K::kReal}, {"a", K::kReal}, {"p", K::kReal}},
       true,
       false,
       "gamma quantile by search",
       [](const Args& a, bool) { return GammaQuantile(a[0].real, a[1].real, a[2].real); }},
      {"ChiSquareQuantileSearch",
       {{"p", K::kReal}, {"df", K::kReal}},
       true,
       false,
       "chi-square quantile through GammaQuantile",
       [](const Args& a, bool) { return ChiSquareQuantileSearch(a[0].real, a[1].real); }},
      {"NoncentralTCdf",
       {{"delta", K::kReal}, {"df", K::kReal}, {"t", K::kReal}},
       false,
       false,
       "noncentral t lower tail",
       [](const Args& a, bool) { return NoncentralTCdf(a[0].real, a[1].real, a[2].real); }},
      {"NoncentralTQuantile",
       {{"delta", K::kReal}, {"df", K::kReal}, {"p", K::kReal}},
       true,
       false,
       "noncentral t quantile",
       [](const Args& a, bool) { return NoncentralTQuantile(a[0].real, a[1].real, a[2].real); }},
      {"NoncentralChiSquareCdf",
       {{"lambda", K::kReal}, {"df", K::kReal}, {"x", K::kReal}},
       false,
       false,
       "noncentral chi-square lower tail",
       [](const Args& a, bool) { return NoncentralChiSquareCdf(a[0].real, a[1].real, a[2].real); }},
      {"PeizerPrattG",
       {{"x", K::kReal}},
       false,
       false,
       "g(x) of Peizer-Pratt",
       [](const Args& a, bool) { return PeizerPrattG(a[0].real); }},
      {"StudentizedRangeCdf",
       {{"q", K::kReal}, {"r", K::kReal}, {"nu", K::kReal}},
       true,
       false,
       "P(Q <= q), studentized range, AS 190",
       [](const Args& a, bool) { return StudentizedRangeCdf(a[0].real, a[1].real, a[2].real); }},
      {"StudentizedRangeQuantile",
       {{"r", K::kReal}, {"nu", K::kReal}, {"p", K::kReal}},
       true,
       false,
       "studentized range quantile",
       [](const Args& a, bool) {
         return StudentizedRangeQuantile(a[0].real, a[1].real, a[2].real);
       }},
      {"WallerDuncanT",
       {{"Fc", K::kReal}, {"f", K::kReal}, {"q", K::kReal}, {"K", K::kReal}},
       false,
       false,
       "Waller-Duncan critical t (Double)",
       [](const Args& a, bool) {
         // The function works in double, so the arguments lose their extra precision on the way
         // in, and the widened result carries no more than double precision in spite of the 21
         // digits printed.
         return static_cast<Extended>(
             WallerDuncanT(static_cast<double>(a[0].real), static_cast<double>(a[1].real),
                           static_cast<double>(a[2].real), static_cast<double>(a[3].real)));
       }},
      {"CreateN0LogFunc",
       {{"t", K::kReal}, {"Fc", K::kReal}, {"q", K::kReal}, {"f", K::kReal}, {"x", K::kReal}},
       false,
       false,
       "log N0(x) of the Waller-Duncan numerator (Double)",
       [](const Args& a, bool) {
         // Two steps: the first four arguments build a function of x, and the fifth is the point
         // where it is evaluated. Here q comes before f, whereas WallerDuncanT takes f before q.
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
       [](const Args& a, bool) {
         // Built and evaluated like the numerator, with the same argument order, so the two can be
         // compared at one point by changing only the name.
         const TLogFunc d0 =
             CreateD0LogFunc(static_cast<double>(a[0].real), static_cast<double>(a[1].real),
                             static_cast<double>(a[2].real), static_cast<double>(a[3].real));
         return static_cast<Extended>(d0(static_cast<double>(a[4].real)));
       }},
  };
  return functions;
}

// Used by the help and by the message for a wrong argument count. For TCdf it gives "TCdf df:int
// t". Only kInteger is marked, so a parameter that takes either form looks like a real one.
std::string Signature(const Function& f) {
  std::string s = f.name;
  for (const Param& p : f.params) {
    s += ' ';
    s += p.name;
    if (p.kind == Kind::kInteger) s += ":int";
  }
  return s;
}

// The parser does not separate the function name from its arguments: rest[0] is the name and
// argument i is rest[i + 1].
struct Options {
  bool comparisonsCopy = false;
  std::vector<std::string> rest;  // the function and its arguments
};

// The positional handler accepts any text, since what is valid depends on the function; Run judges
// the name and the values after the flags are read.
const FlagTable<Options>& Flags() {
  static const FlagTable<Options> table{
      {
          {"--copia-testes", "",
           "  --copia-testes  usa a cópia dos testes de comparação de médias (FCdf e FCdfApprox\n"
           "                  tomam f como dado, sem substituir f pequeno); vale para as funções\n"
           "                  marcadas com *.\n",
           Switch(&Options::comparisonsCopy)},
      },
      // Negative numbers start with one dash only, and are arguments.
      [](Options& o, const std::string& v) { o.rest.push_back(v); }};
  return table;
}

// Walks the catalogue to list the functions, so a new entry appears here without further work.
std::string HelpText() {
  std::string text =
      std::string(
          "Uso: ondrel-batch eval [--copia-testes] FUNÇÃO ARG...\n\n"
          "Calcula uma função de probabilidade pelo nome, com os argumentos na ordem abaixo\n"
          "(\":int\" marca um argumento inteiro). Escreve o valor com 21 algarismos\n"
          "significativos e, para as funções marcadas com [err], que recusam argumentos fora do\n"
          "seu domínio, \"err 0\" na linha seguinte. Um argumento recusado termina o comando\n"
          "com a mensagem do erro e o código de saída 1. Números com \".\" decimal.\n\n") +
      Flags().Help() + "\nFunções:\n";
  for (const Function& f : Functions()) {
    std::string line = "  " + Signature(f);
    if (f.hasErr) line += " [err]";
    if (f.hasCopy) line += " *";
    // Pads to column 58 so that the meanings line up. "  TCdf df:int t" has 15 characters and gets
    // 43 spaces; a line of 58 or more would still get one space, because the width is never less
    // than the size plus one.
    line.resize(std::max<std::size_t>(line.size() + 1, 58), ' ');
    text += line + f.meaning + "\n";
  }
  return text;
}

// Converts one argument and returns false when the text does not suit the kind; arg is written
// only after all the tests pass. Integer arguments go through the real conversion as well, so both
// readings are available to the adapter.
bool ParseArg(const std::string& text, Kind kind, Arg& arg) {
  if (text.empty()) return false;
  const std::optional<long long> whole = ParseWholeNumber(text);
  // The range test keeps Int() exact. For 3000000000 the whole number is read but does not fit in
  // a 32-bit int, so a kInteger parameter refuses it and a real one takes it as a plain real
  // value.
  const bool isInteger = whole && *whole >= std::numeric_limits<int>::min() &&
                         *whole <= std::numeric_limits<int>::max();
  // Only kInteger insists on a whole number; the other two kinds are parsed alike and differ in
  // what the adapter does with isInteger.
  if (kind == Kind::kInteger && !isInteger) return false;
  const std::optional<Extended> real = ParseInvariantExtended(text);
  if (!real) return false;
  arg.real = *real;
  arg.integer = isInteger ? *whole : 0;
  arg.isInteger = isInteger;
  return true;
}

// Goes from name to count to values, so each message concerns the first thing that is wrong, and
// nothing is evaluated until every argument has been converted.
Outcome Run(const std::vector<std::string>& args) {
  Options o;
  if (const auto problem = Flags().ReadError(args, o)) {
    std::cerr << "ondrel-batch eval: " << *problem << "\n";
    return kBadUsage;
  }
  const bool comparisonsCopy = o.comparisonsCopy;
  const std::vector<std::string>& rest = o.rest;
  // Also protects the code below, which reads rest[0] and subtracts one from the unsigned size.
  if (rest.empty()) {
    std::cerr << "Uso: ondrel-batch eval [--copia-testes] FUNÇÃO ARG... (veja --help)\n";
    return kBadUsage;
  }
  const Function* function = nullptr;
  for (const Function& f : Functions()) {
    // The comparison is exact, including case. The loop runs on after a match, which is harmless
    // while names are unique; with a duplicate the last entry would win.
    if (rest[0] == f.name) function = &f;
  }
  if (function == nullptr) {
    std::cerr << "ondrel-batch eval: função desconhecida: " << rest[0] << "\n";
    return kBadUsage;
  }
  // For TCdf, rest must hold three texts: the name and two arguments. The answer to a wrong count
  // is the signature of that function alone, not the whole help.
  if (rest.size() - 1 != function->params.size()) {
    std::cerr << "Uso: ondrel-batch eval " << Signature(*function) << "\n";
    return kBadUsage;
  }
  Args values(function->params.size());
  // Stops at the first argument that cannot be converted and names its parameter, so the user can
  // tell which position is meant.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!ParseArg(rest[i + 1], function->params[i].kind, values[i])) {
      std::cerr << "ondrel-batch eval: argumento inválido para " << function->params[i].name << ": "
                << rest[i + 1] << "\n";
      return kBadUsage;
    }
  }
  // A fault raised here is not caught in this function, so it leaves before any report or JSON is
  // built.
  const Extended value = function->eval(values, comparisonsCopy);
  std::string out = GeneralText(value, 21, true) + "\n";
  if (function->hasErr) out += "err 0\n";
  Outcome outcome{kDone, out};
  nlohmann::json arguments = nlohmann::json::array();
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The JSON shows how each argument was understood: an integer stays an integer even for a real
    // parameter, and other values go through JsonNumber. The explicit json conversion gives both
    // branches of the conditional one type.
    arguments.push_back({{"name", function->params[i].name},
                         {"value", values[i].isInteger ? nlohmann::json(values[i].integer)
                                                       : JsonNumber(values[i].real)}});
  }
  outcome.json["result"] = {{"function", function->name},
                            {"arguments", std::move(arguments)},
                            {"value", JsonNumber(value)}};
  return outcome;
}

}  // namespace

// Building the command already generates the full help, and with it the function catalogue and the
// flag table.
Command EvalCommand() {
  return {
      "eval", "calcula uma função de probabilidade pelo nome", HelpText(), Flags().Docs(), {}, Run,
      false};
}

}  // namespace ondrel::cli
