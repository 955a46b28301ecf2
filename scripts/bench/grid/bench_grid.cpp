// The table window's editing at a million records by sixty columns (50 numeric,
// 10 text): one-cell edits and the memory their undo keeps, copying a whole column
// and the whole table as clipboard text, pasting that text back, and undoing a
// paste, a type change and a scattered record deletion. Run by
// scripts/bench/bench_grid; prints the figures (processor seconds), asserts
// nothing.

#include <cstdio>
#include <ctime>
#include <random>
#include <string>

#include "table/paste.h"
#include "table/range_text.h"
#include "table/table.h"
#include "table/table_edit.h"
#include "table/table_history.h"

namespace {

// Processor time of this process: on a machine shared with other work the wall
// clock grows with the load, this does not.
struct Clock {
  using time_point = std::clock_t;
  static time_point now() { return std::clock(); }
};

double Seconds(Clock::time_point since) {
  return static_cast<double>(Clock::now() - since) / CLOCKS_PER_SEC;
}

double MiB(std::size_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ondrel;
  const std::size_t rows = argc > 1 ? std::stoul(argv[1]) : 1000000;
  const std::size_t numeric = 50;
  const std::size_t text = 10;
  std::mt19937_64 random(26);
  std::uniform_real_distribution<double> value(-500.0, 500.0);

  auto start = Clock::now();
  Table t;
  for (std::size_t c = 0; c < numeric; ++c) {
    std::vector<double> v(rows);
    for (double& x : v) x = value(random);
    t.AddNumericColumn("v" + std::to_string(c + 1), std::move(v),
                       std::vector<std::uint8_t>(rows, 0));
  }
  for (std::size_t c = 0; c < text; ++c) {
    const std::size_t at = t.AddTextColumn("t" + std::to_string(c + 1), 30);
    for (std::size_t r = 0; r < rows; ++r) t.SetText(at, r, "parcela " + std::to_string(r % 977));
  }
  std::printf("table: %zu x %zu, %.0f MiB of cells, built in %.2f s\n", rows, t.ColumnCount(),
              MiB(t.MemoryBytes()), Seconds(start));

  TableHistory history;
  history.Reset();
  start = Clock::now();
  const std::size_t edits = 10000;
  for (std::size_t i = 0; i < edits; ++i) {
    Table cell;
    cell.ResizeRecords(1);
    cell.AddNumericColumn("");
    cell.SetNumber(0, 0, static_cast<double>(i));
    history.Record(WriteCells(t, (i * 7919) % rows, i % numeric, std::move(cell)));
  }
  std::printf("%zu one-cell edits: %.2f us each; undo history holds %.2f MiB (%zu steps)\n", edits,
              Seconds(start) * 1e6 / edits, MiB(history.Bytes()), history.StepCount());
  start = Clock::now();
  for (std::size_t i = 0; i < edits; ++i) history.Undo(t);
  std::printf("undoing them: %.2f us each\n", Seconds(start) * 1e6 / edits);

  for (const auto& [label, range] :
       {std::pair{"one column", CellRange{0, 0, rows, 1}},
        std::pair{"the whole table", CellRange{0, 0, rows, t.ColumnCount()}}}) {
    start = Clock::now();
    std::string clip;
    AppendRangeText(t, range, ',', clip);
    const double copy = Seconds(start);
    start = Clock::now();
    const PastedCells cells = PastedCells::Parse(clip);
    const double parse = Seconds(start);
    start = Clock::now();
    auto step = Paste(t, cells, 0, 0, false);
    const double paste = Seconds(start);
    start = Clock::now();
    step->Undo(t);
    const double undo = Seconds(start);
    std::printf(
        "%s: copy %.2f s (%.0f MiB of text); paste back: split %.2f s, write %.2f s "
        "(undo keeps %.0f MiB); undo %.2f s\n",
        label, copy, MiB(clip.size()), parse, paste, MiB(step->Bytes()), undo);
  }

  start = Clock::now();
  auto retype = ReplaceColumn(t, numeric, ConvertedColumn(t, numeric, ','));
  const double convert = Seconds(start);
  start = Clock::now();
  retype->Undo(t);
  std::printf("text column to numeric: %.2f s; undo %.4f s (keeps %.0f MiB)\n", convert,
              Seconds(start), MiB(retype->Bytes()));

  std::vector<std::size_t> scattered;
  for (std::size_t r = 0; r < rows; r += 1000) scattered.push_back(r);
  start = Clock::now();
  auto removed = RemoveRecords(t, scattered);
  const double remove = Seconds(start);
  start = Clock::now();
  removed->Undo(t);
  std::printf("%zu scattered records deleted: %.2f s; undo %.2f s (keeps %.2f MiB)\n",
              scattered.size(), remove, Seconds(start), MiB(removed->Bytes()));
  return 0;
}
