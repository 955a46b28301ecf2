#pragma once

// Helpers of the analysis-of-variance dialog tests: a table the dialogs read
// instead of the table window, list clicks, and actions run on a modal dialog of a
// given class as soon as it is up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "gui/table/table_source.h"
#include "table/table.h"

namespace ondrel::test {

class FakeTableSource : public gui::TableSource {
 public:
  bool TableOpen() const override { return open; }
  const Table& CurrentTable() const override { return open ? table : empty_; }
  std::string FileName() const override { return fileName; }
  std::vector<std::string> ReaderNotes() const override { return readerNotes; }
  void LoadTable() override {
    ++loads;
    if (toLoad.ColumnCount() > 0) {
      table = toLoad;
      open = true;
    }
  }
  void CloseTable() override { open = false; }
  void DisableControls() override {
    ++disables;
    disabled = true;
  }
  void EnableControls() override {
    ++enables;
    disabled = false;
  }
  void ShowTableWindow() override {}

  Table table;
  Table toLoad;  // what the next "Abrir arquivo" opens (none when it has no column)
  bool open = false;
  std::string fileName;
  std::vector<std::string> readerNotes;
  int loads = 0;
  int disables = 0;
  int enables = 0;
  bool disabled = false;

 private:
  Table empty_;
};

// A table of numeric columns named `numeric` and text columns named `text`, with
// no records.
inline Table ColumnsTable(const std::vector<std::string>& numeric,
                          const std::vector<std::string>& text = {}) {
  Table t;
  for (const auto& n : numeric) t.AddNumericColumn(n);
  for (const auto& n : text) t.AddTextColumn(n);
  return t;
}

// Clicks row `row` of a shown list, as the user does.
inline void ClickRow(QListWidget* list, int row) {
  ASSERT_NE(list, nullptr);
  ASSERT_LT(row, list->count());
  QListWidgetItem* item = list->item(row);
  list->scrollToItem(item);
  const QPoint at = list->visualItemRect(item).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

inline QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// Runs `action` on the modal dialog of class T as soon as it is the active modal
// widget. A dialog that never comes fails the test after a few seconds, and the
// modal loop then in the way is left, so that the test ends instead of hanging.
template <typename T>
void OnModal(std::function<void(T*)> action) {
  auto* timer = new QTimer(qApp);
  auto* clock = new QElapsedTimer;
  clock->start();
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, qApp, [timer, clock, action] {
    QWidget* modal = QApplication::activeModalWidget();
    T* w = qobject_cast<T*>(modal);
    if (w != nullptr && w->isVisible()) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      action(w);
      return;
    }
    if (clock->elapsed() > 5000) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      ADD_FAILURE() << "the expected modal dialog did not open";
      if (modal != nullptr) modal->hide();
    }
  });
  timer->start();
}

}  // namespace ondrel::test
