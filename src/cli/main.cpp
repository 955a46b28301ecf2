// ondrel-batch: runs Ondrel's procedures without a window. Reports go to standard
// output exactly as a report window would receive them (UTF-8, CR LF), messages to
// standard error. Exit status: 0 done, 1 refused by the analysis, 2 bad usage.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/json_file.h"
#include "cli/message_log.h"
#include "cli/report_rtf_file.h"
#include "cli/terminal_lines.h"

namespace {

constexpr const char* kRtfHelp =
    "Opções gerais, antes ou depois do subcomando:\n"
    "  --rtf ARQUIVO  grava também o relatório escrito na saída padrão num arquivo RTF,\n"
    "                 como a janela de relatórios o salva (Courier New, 10 pontos), e\n"
    "                 a janela o abre. A saída padrão não muda. O arquivo é gravado\n"
    "                 por inteiro ou não é tocado (arquivo temporário renomeado); um\n"
    "                 dispositivo ou um canal (/dev/stdout, um FIFO) recebe os bytes\n"
    "                 diretamente; uma pasta é recusada. Uma falha na gravação dá\n"
    "                 uma mensagem e estado 1. Nada é gravado em\n"
    "                 uso incorreto, nem quando a análise recusada não escreveu\n"
    "                 relatório. Os subcomandos convert e eval não escrevem relatório.\n"
    "  --json ARQUIVO grava também o resultado tipado em JSON: o estado (\"done\" ou\n"
    "                 \"refused\"), as mensagens da saída de erro, os registros lidos, a\n"
    "                 semente dos sorteios e o resultado do subcomando (tabelas, médias,\n"
    "                 grupos, testes), números com todos os algarismos (null onde não\n"
    "                 há valor), no formato do esquema JSON ondrel-batch.schema.json\n"
    "                 (docs/schema; instalado em /usr/share/doc/ondrel/schema). Gravado\n"
    "                 como o RTF, por inteiro; também quando a análise recusa os dados\n"
    "                 (estado 1), com as mensagens; nada em uso incorreto (estado 2).\n"
    "                 Vale para todos os subcomandos.\n";

void PrintHelp() {
  std::cout << "Uso: ondrel-batch SUBCOMANDO [opções] [--rtf ARQUIVO] [--json ARQUIVO]\n"
               "     ondrel-batch SUBCOMANDO --help\n"
               "     ondrel-batch --help | --version\n\n"
               "Executa os procedimentos do Ondrel sem janela. O relatório vai para a saída\n"
               "padrão (UTF-8, linhas terminadas em CR LF); as mensagens, para a saída de erro.\n"
               "Estado de saída: 0 concluído, 1 recusado pela análise, 2 uso incorreto.\n\n"
               "Subcomandos:\n";
  for (const auto& c : ondrel::cli::Commands()) {
    std::string name = c.name;
    // Pads short names to 10 columns so the synopses line up. The max keeps resize from cutting a
    // longer name: "convert" gains three spaces, a name of 12 letters stays whole.
    name.resize(std::max<std::size_t>(name.size(), 10), ' ');
    std::cout << "  " << name << "  " << c.synopsis << "\n";
  }
  std::cout << "\n" << kRtfHelp;
}

// Prints the message and gives back the status in one step, so main can return the call itself.
int BadUsage(const std::string& message) {
  std::cerr << "ondrel-batch: " << message << "\n";
  return ondrel::cli::kBadUsage;
}

// Takes every "FLAG FILE" of a general option (--rtf, --json) out of the arguments;
// false (with the message) when one has no value or the option comes twice.
bool TakeFileOption(const std::string& flag, std::vector<std::string>& args,
                    std::optional<std::string>& path, std::string& error) {
  // The index advances only past arguments that stay; erasing a pair brings the next argument to
  // the same i. With "x --rtf a.rtf --n 5", i stops at 1, the pair goes, and position 1 then holds
  // "--n".
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] != flag) {
      ++i;
      continue;
    }
    // An empty value counts as missing, so a path that is set holds at least one character.
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      error = "falta o valor de " + flag;
      return false;
    }
    // The path doubles as the mark that the option was seen. The value is checked first, so "--rtf
    // a --rtf" reports a missing value, not a repeated option.
    if (path) {
      error = flag + " dado mais de uma vez";
      return false;
    }
    path = args[i + 1];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i + 2));
  }
  return true;
}

// Looks through all of the subcommand's arguments, so a request for help is answered before the
// subcommand parses any of them.
bool AsksForHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& a) { return a == "--help" || a == "-h"; });
}

// Saves the report as the RTF file; the status the run ends with.
int SaveRtf(const ondrel::cli::Outcome& outcome, const std::string& path) {
  // A usage error ran nothing; a refusal that wrote nothing leaves the file as it was.
  if (outcome.status == ondrel::cli::kBadUsage) return outcome.status;
  // A done run with an empty report still gets its file. A refusal that did write a report has it
  // saved too, and keeps its refused status.
  if (outcome.report.empty() && outcome.status != ondrel::cli::kDone) return outcome.status;
  const std::string problem = ondrel::cli::SaveReportRtf(path, outcome.report);
  if (!problem.empty()) {
    std::cerr << "ondrel-batch: Erro ao gravar o relatório em RTF: " << problem << "\n";
    return ondrel::cli::kRefused;
  }
  return outcome.status;
}

// Saves the typed result as the JSON file; the status the run ends with. A usage
// error ran nothing and writes nothing; a refusal writes its status and messages.
int SaveJson(const std::string& subcommand, const ondrel::cli::Outcome& outcome,
             const ondrel::cli::MessageLog& log, const std::string& path) {
  if (outcome.status == ondrel::cli::kBadUsage) return outcome.status;
  // The log is read and the document built before the file is written, so a failure of this save
  // is told on standard error but is not among the document's messages.
  const std::string problem = ondrel::cli::SaveResultJson(
      path,
      ondrel::cli::ResultDocument(subcommand, outcome, ondrel::cli::MessagesOfText(log.Text())));
  if (!problem.empty()) {
    std::cerr << "ondrel-batch: Erro ao gravar o resultado em JSON: " << problem << "\n";
    return ondrel::cli::kRefused;
  }
  return outcome.status;
}

}  // namespace

// Redirects standard error, takes the file options out, answers help and version, then runs the
// first subcommand whose name matches. The order of these steps decides what has been printed or
// written when a usage error stops the run.
int main(int argc, char** argv) {
  // Has to precede the first input or output on the standard streams, since its effect afterwards
  // depends on the implementation.
  std::ios::sync_with_stdio(false);
  ondrel::cli::TerminalLinesBuffer messages(std::cerr.rdbuf());
  // Puts the original buffer back on whichever return main takes. It is declared after the filter
  // so that it is destroyed first: the stream has left the filter by the time the filter's
  // destructor writes a line end still pending.
  struct Restore {
    std::streambuf* buffer;
    ~Restore() { std::cerr.rdbuf(buffer); }
  } restoreMessages{std::cerr.rdbuf(&messages)};
  // The log sits ahead of the filter and so keeps the raw "\r". MessagesOfText needs it to tell a
  // break inside a message from the "\n" that ends one; behind the filter, a two-line message
  // would become two entries.
  ondrel::cli::MessageLog log(&messages);
  std::cerr.rdbuf(&log);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<std::string> rtfPath;
  std::optional<std::string> jsonPath;
  // Both options leave the arguments before args[0] is looked at, which lets them stand before the
  // subcommand: "--json r.json eval" leaves "eval" first.
  if (std::string error; !TakeFileOption("--rtf", args, rtfPath, error) ||
                         !TakeFileOption("--json", args, jsonPath, error))
    return BadUsage(error);
  if (args.empty()) {
    // The same text as for "--help", but a run without a subcommand counts as bad usage and ends
    // with 2 instead of 0.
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
    if (AsksForHelp(rest)) {
      std::cout << c.help;
      return ondrel::cli::kDone;
    }
    // Checked after help and before the run, so a subcommand without a report stops here with
    // nothing executed.
    if (rtfPath && !c.writesReport) {
      return BadUsage("o subcomando " + c.name + " não escreve relatório; --rtf não se aplica");
    }
    ondrel::cli::Outcome outcome;
    try {
      outcome = c.run(rest);
    } catch (const std::exception& e) {
      // Written before SaveJson reads the log, so the exception's text is among the document's
      // messages. No RTF is saved on this path, as the exception left no report.
      std::cerr << "ondrel-batch: " << e.what() << "\n";
      outcome = ondrel::cli::Outcome(ondrel::cli::kRefused);
      return jsonPath ? SaveJson(c.name, outcome, log, *jsonPath) : outcome.status;
    }
    std::cout << outcome.report;
    // Flushed before the files are saved, so that with "--rtf /dev/stdout" the buffered report
    // goes out ahead of the RTF bytes.
    std::cout.flush();
    int status = rtfPath ? SaveRtf(outcome, *rtfPath) : outcome.status;
    if (jsonPath) {
      // JSON comes after RTF so that its messages include a failed RTF save. Its own result
      // replaces only a done status; an earlier refusal stands.
      const int saved = SaveJson(c.name, outcome, log, *jsonPath);
      if (status == ondrel::cli::kDone) status = saved;
    }
    return status;
  }
  std::cerr << "ondrel-batch: subcomando desconhecido: " << args[0] << "\n";
  return ondrel::cli::kBadUsage;
}
