// ondrel-batch convert IN OUT: reads a table file of any format the table window
// reads and writes it in the format OUT's extension names.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "table/table_io.h"

namespace ondrel::cli {
namespace {

// Opens with its own line break because it is appended directly to the error text. Only a failed
// load gets this advice, a failed save does not.
constexpr const char* kLoadAdvice =
    "\r\nVerifique se o arquivo é válido e não contém acentos no caminho.";

// Bytes the cells themselves need: 8 per number, the bytes of each text.
std::size_t RawCellBytes(const Table& t) {
  // Gives the figure that the timing output compares with the memory the table holds. For 1000
  // records with one numeric column and one text column of 5-byte texts it is 8000 + 5000 = 13000
  // bytes.
  std::size_t bytes = 0;
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
    if (t.IsText(c)) {
      for (std::size_t r = 0; r < t.RecordCount(); ++r) bytes += t.Text(c, r).size();
    } else {
      // Every column that is not text is counted as one double per record, whether or not a cell
      // is empty.
      bytes += t.RecordCount() * sizeof(double);
    }
  }
  return bytes;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Processor time of this process: the figure that stays meaningful on a busy machine.
double CpuSeconds() {
  // Whole seconds and nanoseconds are joined into one number: 2 s and 500000000 ns give 2.5. The
  // clock adds up all threads of the process, so a difference can exceed the elapsed time. Only
  // differences between two calls are used.
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Options {
  // The arguments that are not flags, in the order typed: the input first, the output second. Run
  // checks that there are exactly two.
  std::vector<std::string> paths;
  std::string sheet;  // of a workbook; empty: the first
  bool timing = false;
};

constexpr const char* kUsage =
    "Uso: ondrel-batch convert ENTRADA SAÍDA [--sheet PLANILHA] [--timing]\n";

constexpr const char* kAbout =
    "\n"
    "Lê a tabela ENTRADA e a grava em SAÍDA, no formato que a extensão de SAÍDA indica.\n"
    "Leitura: .fdt (formato próprio do Ondrel; também qualquer extensão desconhecida),\n"
    "  .csv e .txt (texto delimitado: o separador entre ; , TAB e | é o mais frequente na\n"
    "  linha 1; a linha 1 dá os nomes das colunas, a linha 2 os tipos: numérica quando o\n"
    "  campo é um número, texto de 100 caracteres nos demais casos);\n"
    "  .ods (primeira planilha; linha 1 nomes, linha 2 tipos: numérica quando o texto é um\n"
    "  número, texto de 50 caracteres nos demais casos; linhas vazias descartadas);\n"
    "  .xlsx, .xlsm e .xls (primeira planilha, na área usada; linha 1 nomes ou \"Campo\" + n,\n"
    "  linha 2 tipos: número, data-hora ou texto de 255 caracteres); .xlsb é recusado.\n"
    "  Nenhum texto é cortado: uma coluna de texto cresce até o seu valor mais longo.\n"
    "Gravação: .fdt, .csv (UTF-8 com BOM, \";\", vírgula decimal), .ods e .xlsx (planilha\n"
    "  \"Dados\"), sempre de forma atômica (o arquivo antigo fica intacto se algo falhar).\n";

constexpr const char* kClosing =
    "Mensagens vão para a saída de erro. Estado de saída: 0 concluído, 1 arquivo recusado,\n"
    "2 uso incorreto.\n";

// Besides the flags, this table has a handler for the remaining arguments, which collects the file
// paths. That handler is also where a mistyped option is caught, so it is not taken for a file
// name.
const FlagTable<Options>& Flags() {
  static const FlagTable<Options> table{{
                                            {"--sheet", "PLANILHA",
                                             "--sheet PLANILHA  a planilha de uma pasta de "
                                             "trabalho ENTRADA: o nome\n"
                                             "          ou a posição (1, 2, ...); sem ela, a "
                                             "primeira.\n",
                                             Into(&Options::sheet)},
                                            {"--timing", "",
                                             "--timing  escreve na saída de erro os tempos de "
                                             "leitura e gravação e a memória usada.\n",
                                             Switch(&Options::timing)},
                                        },
                                        [](Options& o, const std::string& a) {
                                          // One dash is enough to be taken for an option: a file
                                          // name never starts so.
                                          if (!a.empty() && a[0] == '-' && a != "-")
                                            throw FlagError("opção desconhecida: " + a);
                                          // A lone "-" and an empty argument also reach this line
                                          // and count as paths. The number of paths is not limited
                                          // here.
                                          o.paths.push_back(a);
                                        }};
  return table;
}

// The table is read completely into memory before the output is touched, so a failed load leaves
// an existing output file as it was. Messages go to the error output, and the outcome carries no
// report text, only the status and the JSON.
Outcome Run(const std::vector<std::string>& args) {
  Options o;
  if (const auto problem = Flags().ReadError(args, o)) {
    std::cerr << "ondrel-batch convert: " << *problem << "\n";
    return kBadUsage;
  }
  const std::vector<std::string>& paths = o.paths;
  const bool timing = o.timing;
  // A wrong number of paths prints the usage alone; a flag error above prints its message alone.
  if (paths.size() != 2) {
    std::cerr << kUsage;
    return kBadUsage;
  }
  // Wall clock and processor time are taken in pairs at the same points, so the two figures of
  // each phase describe the same work.
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = CpuSeconds();
  // Lives outside the try block because the save and the figures below use it after loading.
  Table table;
  try {
    // A text here after a successful load is a notice, not a failure: it is shown and the
    // conversion goes on. Failures arrive as TableFileError.
    std::string message;
    table = LoadTableFile(paths[0], &message, SheetChoice{o.sheet, std::nullopt});
    if (!message.empty()) std::cerr << message << "\n";
  } catch (const TableFileError& e) {
    std::cerr << "Erro ao carregar: " << e.what() << kLoadAdvice << "\n";
    return kRefused;
  }
  const auto t1 = std::chrono::steady_clock::now();
  const double c1 = CpuSeconds();
  try {
    // A separate message for the save, so a notice from the load cannot be printed a second time.
    std::string message;
    SaveTableFile(paths[1], table, &message);
    if (!message.empty()) std::cerr << message << "\n";
  } catch (const TableFileError& e) {
    // Only TableFileError is handled here; an exception of another type leaves Run and is up to
    // its caller.
    std::cerr << "Erro ao salvar tabela: " << e.what() << "\n";
    return kRefused;
  }
  Outcome outcome{kDone};
  outcome.json["input"] = {{"table", paths[0]}, {"records", table.RecordCount()}};
  outcome.json["result"] = {
      {"output", paths[1]}, {"records", table.RecordCount()}, {"columns", table.ColumnCount()}};
  // Taken after the JSON values are filled in, so the writing time includes that small step.
  const auto t2 = std::chrono::steady_clock::now();
  const double c2 = CpuSeconds();
  if (timing) {
    // The memory figures are worked out only when asked for, since RawCellBytes walks through
    // every text cell. The ratio is held over raw: 26000 bytes for 13000 bytes of cells prints
    // 2.000. A table without cells, or with only empty texts, has raw 0 and prints 0 instead of
    // dividing by it.
    const std::size_t held = table.MemoryBytes();
    const std::size_t raw = RawCellBytes(table);
    std::fprintf(stderr,
                 "registros: %zu; colunas: %zu\nleitura: %.3f s (processador %.3f s)\n"
                 "gravação: %.3f s (processador %.3f s)\n"
                 "memória da tabela: %zu bytes; dados das células: %zu bytes; razão %.3f\n",
                 table.RecordCount(), table.ColumnCount(), Seconds(t1 - t0), c1 - c0,
                 Seconds(t2 - t1), c2 - c1, held, raw,
                 raw == 0 ? 0.0 : static_cast<double>(held) / static_cast<double>(raw));
  }
  return outcome;
}

}  // namespace

// Unlike the other two commands, this one gives the last field of Command explicitly instead of
// leaving it at its default.
Command ConvertCommand() {
  return {"convert",
          "converte uma tabela entre formatos (.fdt, .csv, .ods, .xlsx, .xls)",
          std::string(kUsage) + kAbout + Flags().Help() + kClosing,
          Flags().Docs(),
          {},
          Run,
          false};
}

}  // namespace ondrel::cli
