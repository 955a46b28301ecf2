#pragma once

class QCoreApplication;
class QTranslator;

namespace ondrel::gui {

// Qt's own texts (the buttons of message boxes, the file and print dialogs) in
// Brazilian Portuguese, as the rest of the program, whatever the user's locale.
// Returns the installed translator (owned by app), or null when Qt's translation
// files are not installed: the program then goes on with Qt's English texts.
QTranslator* InstallPortugueseQtTranslations(QCoreApplication& app);

}  // namespace ondrel::gui
