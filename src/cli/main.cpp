// ondrel-batch: runs Ondrel's procedures without a window. Reports go to standard
// output exactly as a report window would receive them (UTF-8, CR LF), messages to
// standard error. Exit status: 0 done, 1 refused by the analysis, 2 bad usage.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_registry.h"

namespace {

void PrintHelp() {
  std::cout << "Uso: ondrel-batch SUBCOMANDO [opções]\n"
               "     ondrel-batch SUBCOMANDO --help\n"
               "     ondrel-batch --help | --version\n\n"
               "Executa os procedimentos do Ondrel sem janela. O relatório vai para a saída\n"
               "padrão (UTF-8, linhas terminadas em CR LF); as mensagens, para a saída de erro.\n"
               "Estado de saída: 0 concluído, 1 recusado pela análise, 2 uso incorreto.\n\n"
               "Subcomandos:\n";
  std::vector<const ondrel::cli::Command*> sorted;
  for (const auto& c : ondrel::cli::Commands()) sorted.push_back(&c);
  std::sort(sorted.begin(), sorted.end(),
            [](const auto* a, const auto* b) { return a->name < b->name; });
  for (const auto* c : sorted) {
    std::string name = c->name;
    name.resize(std::max<std::size_t>(name.size(), 10), ' ');
    std::cout << "  " << name << "  " << c->synopsis << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintHelp();
    return ondrel::cli::kBadUsage;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    PrintHelp();
    return ondrel::cli::kDone;
  }
  if (args[0] == "--version") {
    std::cout << "ondrel-batch " << ONDREL_VERSION << "\n";
    return ondrel::cli::kDone;
  }
  for (const auto& c : ondrel::cli::Commands()) {
    if (c.name != args[0]) continue;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (!rest.empty() && (rest[0] == "--help" || rest[0] == "-h")) {
      std::cout << c.help;
      return ondrel::cli::kDone;
    }
    try {
      return c.run(rest);
    } catch (const std::exception& e) {
      std::cerr << "ondrel-batch: " << e.what() << "\n";
      return ondrel::cli::kRefused;
    }
  }
  std::cerr << "ondrel-batch: subcomando desconhecido: " << args[0] << "\n";
  return ondrel::cli::kBadUsage;
}
