/*
 * Creates the dialogs' controls already named and parented, and reads back which row of a list is
 * selected. The parent widget owns each new control, so callers keep plain pointers and do not
 * delete them.
 */
#include "gui/anova/anova_widgets.h"
#include "core/locale_separator.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace ondrel::gui::anova_widgets {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  // Push buttons inside a QDialog are auto-default from the start, and Enter in an edit would
  // click one of them; both flags are cleared to prevent that.
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

QListWidget* List(QWidget* parent, const char* name) {
  auto* l = new QListWidget(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  return l;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& text) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption) {
  auto* r = new QRadioButton(caption, parent);
  r->setObjectName(QString::fromLatin1(name));
  return r;
}

QGroupBox* Group(QWidget* parent, const char* name, const QString& caption) {
  auto* g = new QGroupBox(caption, parent);
  g->setObjectName(QString::fromLatin1(name));
  return g;
}

// Looks at the selection, not the current row, because a list can have a current item that is not
// selected. Rows count from 0.
int SelectedRow(const QListWidget* list) {
  const auto items = list->selectedItems();
  if (items.isEmpty()) return -1;
  return list->row(items.constFirst());
}

char LocaleDecimalSeparator() {
  return DefaultDecimalSeparator();
}

}  // namespace ondrel::gui::anova_widgets
