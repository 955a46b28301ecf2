#pragma once

namespace ondrel::gui {

class AnovaForms;
class MainWindow;

// "&Análise" > "&Anava": the model, the options of every source, the regression
// models, the responses and their transformations, then the analysis of the open
// table into a new numbered report window, which is shown at the end. Any dialog
// that abandons the analysis stops the chain; the report window then stays hidden.
void RunAnovaChain(MainWindow& w, AnovaForms& forms);

}  // namespace ondrel::gui
