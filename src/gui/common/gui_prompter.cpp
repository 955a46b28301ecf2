/*
 * Puts messages and questions to the user through one replaceable prompter. Callers ask
 * CurrentPrompter for it on each use and get the override if one is set, otherwise a shared set of
 * Qt dialogs. Those dialogs are modal, so a call returns only once the user has answered, and
 * their message text first has its line ends normalised.
 */
#include "gui/common/gui_prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace ondrel::gui {
namespace {

Prompter* g_override = nullptr;

QWidget* Parent() {
  return QApplication::activeWindow();
}

}  // namespace

Prompter& CurrentPrompter() {
  static MessageBoxPrompter boxes;
  return g_override != nullptr ? *g_override : boxes;
}

// The pointer is kept without taking ownership, so the prompter must outlive its use here; null
// brings the message boxes back.
void SetPrompter(Prompter* p) {
  g_override = p;
}

QString MessageText(const std::string& text) {
  QString s = Q(text);
  // The pairs must go before the lone carriage returns: "a\r\nb" becomes "a\nb", while the other
  // order would give "a\n\nb".
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

void MessageBoxPrompter::Warning(const std::string& text) {
  QMessageBox::warning(Parent(), QStringLiteral("Aviso"), MessageText(text));
}

void MessageBoxPrompter::Information(const std::string& text) {
  QMessageBox::information(Parent(), QStringLiteral("Informação"), MessageText(text));
}

void MessageBoxPrompter::Error(const std::string& text) {
  QMessageBox::critical(Parent(), QStringLiteral("Erro"), MessageText(text));
}

bool MessageBoxPrompter::YesNo(const std::string& text) {
  return QMessageBox::question(Parent(), QStringLiteral("Confirmação"), MessageText(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Prompter::Answer MessageBoxPrompter::YesNoCancel(const std::string& text) {
  const auto b = QMessageBox::question(Parent(), QStringLiteral("Confirmação"), MessageText(text),
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (b == QMessageBox::Yes) return Answer::Yes;
  if (b == QMessageBox::No) return Answer::No;
  // Anything other than Yes or No counts as Cancel.
  return Answer::Cancel;
}

bool MessageBoxPrompter::OkCancel(const std::string& text) {
  return QMessageBox::question(Parent(), QStringLiteral("Confirmação"), MessageText(text),
                               QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

std::optional<std::string> MessageBoxPrompter::InputText(const std::string& caption,
                                                         const std::string& prompt,
                                                         const std::string& initial) {
  bool ok = false;
  const QString v = QInputDialog::getText(Parent(), Q(caption), MessageText(prompt),
                                          QLineEdit::Normal, Q(initial), &ok);
  // Cancelling gives nullopt, whereas accepting an empty field gives an empty string, so callers
  // can tell the two apart.
  if (!ok) return std::nullopt;
  return S(v);
}

std::optional<std::size_t> MessageBoxPrompter::ChooseItem(const std::string& caption,
                                                          const std::string& prompt,
                                                          const std::vector<std::string>& items,
                                                          std::size_t initial) {
  QStringList list;
  for (const std::string& item : items) list << Q(item);
  bool ok = false;
  // An initial index outside the list falls back to the first entry: with 3 items, 5 becomes 0.
  // The list is not editable.
  const QString chosen =
      QInputDialog::getItem(Parent(), Q(caption), MessageText(prompt), list,
                            static_cast<int>(initial < items.size() ? initial : 0), false, &ok);
  if (!ok) return std::nullopt;
  // The dialog returns text, so the index is found by searching the list; equal entries give the
  // first one's index.
  const qsizetype at = list.indexOf(chosen);
  if (at < 0) return std::nullopt;
  return static_cast<std::size_t>(at);
}

}  // namespace ondrel::gui
