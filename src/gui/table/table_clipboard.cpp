// The table window's copy and paste: blocks of cells exchanged with spreadsheets
// as tab-separated text, numbers whole.

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <algorithm>

#include "gui/common/gui_prompter.h"
#include "gui/table/table_model.h"
#include "gui/table/table_window.h"
#include "table/paste.h"
#include "table/range_text.h"

namespace ondrel::gui {
namespace {

// How many refused values a paste names.
constexpr std::size_t kRefusedShown = 5;

// Holds the wait cursor for as long as the object lives. Qt stacks override cursors, so each set
// needs exactly one restore; doing it in the destructor covers early returns and exceptions too.
// Copying is deleted because a second destructor would restore once too often.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Only exactly one takes the singular: 0 gives "0 registros", 1 gives "1 registro".
std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Explains a paste that was refused as a whole. A date column is reported alone, before any
// refused values, since correcting values would not make that paste possible.
std::string RefusalText(const Table& t, const PasteCheck& check) {
  if (check.dateColumn) {
    return "Nada foi colado: a coluna \"" + t.Name(*check.dateColumn) +
           "\" guarda datas e horas, que não se digitam nem se colam.";
  }
  // The verb agrees with the count: 1 ends in "iria", 3 in "iriam".
  std::string text = "Nada foi colado: " +
                     Count(check.notNumbers, "valor não é número", "valores não são números") +
                     " e iria" + (check.notNumbers == 1 ? "" : "m") + " para colunas numéricas:";
  for (const PasteCheck::Cell& cell : check.first) {
    // Records count from 0 in the check but from 1 in the grid's row header, so record 0 is named
    // "registro 1".
    text += "\r\nregistro " + std::to_string(cell.record + 1) + ", campo " + t.Name(cell.column) +
            ": \"" + cell.text + "\"";
  }
  // The count covers values beyond the listed ones: 8 refused with 5 listed gives five lines and
  // then the dots.
  if (check.notNumbers > check.first.size()) text += "\r\n...";
  text +=
      "\r\nCorrija esses valores, ou mude a coluna para texto (Campos > Alterar Tipo de "
      "coluna).";
  return text;
}

// Needs at least one of the two extra counts above zero, or the "Sim" line would offer to add
// nothing; PasteClipboard asks only then. With 2 extra records and 1 extra column it offers "2
// registros e 1 coluna".
std::string GrowthQuestion(const PastedCells& cells, const PasteCheck& check) {
  std::string extra;
  if (check.extraRecords > 0) extra = Count(check.extraRecords, "registro", "registros");
  if (check.extraColumns > 0) {
    if (!extra.empty()) extra += " e ";
    extra += Count(check.extraColumns, "coluna", "colunas");
  }
  return "Os dados colados (" + Count(cells.Rows(), "registro", "registros") + " x " +
         Count(cells.Columns(), "coluna", "colunas") +
         ") passam do fim da tabela.\r\nSim: acrescentar " + extra +
         ".\r\nNão: colar só o que cabe.\r\nCancelar: não colar nada.";
}

}  // namespace

// Returns nullopt when the selection cannot be copied and the user has already been told, and an
// empty vector when there is simply nothing to copy. The ranges returned share their columns and
// are sorted by record.
std::optional<std::vector<CellRange>> TableWindow::CopyRanges() {
  std::vector<CellRange> ranges;
  const QItemSelection selection = grid_->selectionModel()->selection();
  for (const QItemSelectionRange& r : selection) {
    if (!r.isValid() || r.isEmpty()) continue;
    ranges.push_back(
        CellRange{static_cast<std::size_t>(r.top()), static_cast<std::size_t>(r.left()),
                  static_cast<std::size_t>(r.height()), static_cast<std::size_t>(r.width())});
  }
  // With nothing selected, the cell under the cursor is copied as a 1 x 1 range.
  if (ranges.empty()) {
    const QModelIndex cur = grid_->currentIndex();
    if (!cur.isValid()) return std::vector<CellRange>{};
    return std::vector<CellRange>{CellRange{static_cast<std::size_t>(cur.row()),
                                            static_cast<std::size_t>(cur.column()), 1, 1}};
  }
  // Several pieces copy as one block when they share their columns (records
  // chosen one by one); the records go in table order.
  for (const CellRange& r : ranges) {
    // Comparing with the first range is enough, as all must equal it. Columns 0 to 2 of records 1
    // and 5 pass; adding columns 1 to 2 of record 8 refuses the whole copy.
    if (r.column != ranges.front().column || r.columns != ranges.front().columns) {
      CurrentPrompter().Information(
          "Para copiar, selecione um bloco retangular de células (ou registros inteiros).");
      return std::nullopt;
    }
  }
  std::sort(ranges.begin(), ranges.end(),
            [](const CellRange& a, const CellRange& b) { return a.row < b.row; });
  return ranges;
}

void TableWindow::CopySelection() {
  if (!open_) return;
  // A value still being typed must reach the table first, or the copy would carry the old one.
  grid_->CommitEditor();
  const auto ranges = CopyRanges();
  if (!ranges || ranges->empty()) return;
  const BusyCursor busy;
  std::string text;
  std::size_t cells = 0;
  for (const CellRange& r : *ranges) cells += r.rows * r.columns;
  // Eight bytes a cell is only an estimate to save reallocations; longer text still fits, as the
  // string grows.
  text.reserve(cells * 8);
  for (const CellRange& r : *ranges) AppendRangeText(table_, r, DecimalSeparator(), text);
  QApplication::clipboard()->setText(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TableWindow::SelectAllCells() {
  if (!open_) return;
  grid_->DiscardEditor();
  grid_->selectAll();
}

// Nothing is written until the block is parsed, placed, checked and, if it overruns the table,
// agreed with the user, so leaving at any earlier step keeps the table as it was.
void TableWindow::PasteClipboard() {
  if (!open_ || mode_ == GridMode::Browse || table_.ColumnCount() == 0) return;
  const QString clip = QApplication::clipboard()->text();
  if (clip.isEmpty()) return;
  // An editor the user has not typed into may sit on a cell about to change.
  grid_->DiscardEditor();
  const BusyCursor busy;
  PastedCells cells = PastedCells::Parse(clip.toStdString());
  if (cells.Rows() == 0) return;

  // The block lands at the top left of the selection, or at the cursor.
  std::size_t row = 0;
  std::size_t column = 0;
  const QItemSelection selection = grid_->selectionModel()->selection();
  const QModelIndex cur = grid_->currentIndex();
  if (!selection.isEmpty()) {
    row = static_cast<std::size_t>(selection.front().top());
    column = static_cast<std::size_t>(selection.front().left());
    for (const QItemSelectionRange& r : selection) {
      // Row and column are minimised separately: ranges starting at (5, 1) and (2, 4) give (2, 1),
      // a corner that may itself be unselected.
      row = std::min(row, static_cast<std::size_t>(r.top()));
      column = std::min(column, static_cast<std::size_t>(r.left()));
    }
  } else if (cur.isValid()) {
    row = static_cast<std::size_t>(cur.row());
    column = static_cast<std::size_t>(cur.column());
  }
  // One value over a selected block fills it, as spreadsheets do.
  if (cells.Rows() == 1 && cells.Columns() == 1 && selection.size() == 1 &&
      (selection.front().height() > 1 || selection.front().width() > 1)) {
    cells =
        PastedCells::Filled(cells.Cell(0, 0), static_cast<std::size_t>(selection.front().height()),
                            static_cast<std::size_t>(selection.front().width()));
  }

  // Checked after the fill above, so a single value repeated over a block is tested against every
  // column it will cover.
  const PasteCheck check = CheckPaste(table_, cells, row, column, kRefusedShown);
  if (check.dateColumn || check.notNumbers > 0) {
    CurrentPrompter().Warning(RefusalText(table_, check));
    return;
  }
  bool grow = false;
  if (check.extraRecords > 0 || check.extraColumns > 0) {
    switch (CurrentPrompter().YesNoCancel(GrowthQuestion(cells, check))) {
      case Prompter::Answer::Yes:
        grow = true;
        break;
      case Prompter::Answer::No:
        break;
      default:
        return;
    }
  }
  try {
    Perform([&](Table& t) { return Paste(t, cells, row, column, grow); });
  } catch (const std::exception& e) {
    CurrentPrompter().Error(std::string("Erro ao colar: ") + e.what());
    return;
  }
  // The pasted block stays selected, the cursor on its first cell.
  const int lastRow = static_cast<int>(std::min(row + cells.Rows(), table_.RecordCount())) - 1;
  const int lastColumn =
      static_cast<int>(std::min(column + cells.Columns(), table_.ColumnCount())) - 1;
  const QModelIndex first = model_->index(static_cast<int>(row), static_cast<int>(column));
  // NoUpdate moves the cursor without touching the selection; the next call then replaces the
  // selection with the pasted block.
  grid_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  grid_->selectionModel()->select(QItemSelection(first, model_->index(lastRow, lastColumn)),
                                  QItemSelectionModel::ClearAndSelect);
  UpdateStatusLine();
}

}  // namespace ondrel::gui
