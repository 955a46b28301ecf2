#pragma once

class QApplication;

namespace ondrel::gui {

// What the program does to its application object before it shows a window: its
// names (the settings' keys hang on them) and Qt's own texts in Portuguese. The GUI
// tests call it too, so that they run in the program's conditions. The toolkit has
// already set the C library's locale from the environment by then.
void SetUpApplication(QApplication& app);

}  // namespace ondrel::gui
