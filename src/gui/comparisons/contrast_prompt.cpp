// The GUI's answer to the contrast procedure: the contrast dialog, set up for the
// source and shown once per contrast.
#include "gui/common/gui_prompter.h"
#include "gui/comparisons/contrast_dialog.h"

namespace ondrel::gui {

comparisons::ContrastAnswer MessageBoxPrompter::AskContrast(
    const comparisons::ContrastRequest& request) {
  ContrastDialog& dialog = SharedContrastDialog();
  dialog.Prepare(request);
  return dialog.Ask();
}

}  // namespace ondrel::gui
