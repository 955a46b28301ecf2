#pragma once

namespace ondrel::gui {

class MainWindow;

// Attaches every analysis subsystem's procedures to the main menu. Called once by
// the program entry after the main window exists; it is also where each subsystem
// creates its singleton dialogs.
void InstallProcedures(MainWindow& w);

// One installer per subsystem, defined in that subsystem's own folder under src/gui.
// An installer creates its dialogs (parented to w, so they live as long as the run)
// and calls w.SetProcedure("Anava1", [...] { ... }) for each menu entry it serves.
// Add the call to procedures.cpp once the installer exists.
void InstallTableProcedures(MainWindow& w);        // Manipular1
void InstallAnovaProcedures(MainWindow& w);        // Anava1
void InstallDesignProcedures(MainWindow& w);       // Planosexperimentais1
void InstallKernelProcedures(MainWindow& w);       // Estimadorkerneldedensidades1
void InstallDescriptiveProcedures(MainWindow& w);  // Estatisticasdescritivas1
void InstallNormalityProcedures(MainWindow& w);    // Aplicar1, Calcularai1, Calcularprobabilidade1
void InstallCalculatorProcedures(MainWindow& w);   // Clculodeprobabilidades1
void InstallEstimationProcedures(MainWindow& w);   // Estimao1, Testesdehipsteses1
void InstallRegressionProcedures(MainWindow& w);   // Regressolinear1, Seleo1
void InstallBootstrapProcedures(MainWindow& w);    // Comparaesmltiplas1
void InstallNonparametricProcedures(MainWindow& w);  // Testesnoparamtricos1

}  // namespace ondrel::gui
