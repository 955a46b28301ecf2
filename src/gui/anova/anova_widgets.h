#pragma once

// Small builders shared by the analysis-of-variance dialogs: every control gets
// its object name, so the tests (and anyone reading a widget dump) find it by the
// name the analysis uses.

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ondrel::gui::anova_widgets {

// A button that never acts as the dialog's default: Enter belongs to the edits.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption);
QLabel* Label(QWidget* parent, const char* name, const QString& caption);
QListWidget* List(QWidget* parent, const char* name);
QLineEdit* Edit(QWidget* parent, const char* name, const QString& text = {});
QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption);
QGroupBox* Group(QWidget* parent, const char* name, const QString& caption);

// The selected row of a list, or -1 when nothing is selected.
int SelectedRow(const QListWidget* list);

// The decimal separator of the user's locale, or the one chosen explicitly
// (core/locale_separator.h).
char LocaleDecimalSeparator();

}  // namespace ondrel::gui::anova_widgets
