#pragma once

namespace ondrel::gui {

class TOndrel1;

// Attaches every analysis subsystem's procedures to the main menu. Called once by
// the program entry after the main window exists; it is also where each subsystem
// creates its singleton dialogs.
void InstallProcedures(TOndrel1& w);

// One installer per subsystem, defined in that subsystem's own folder under src/gui.
// An installer creates its dialogs (parented to w, so they live as long as the run)
// and calls w.SetProcedure("Anava1", [...] { ... }) for each menu entry it serves.
// Add the call to procedures.cpp once the installer exists.
void InstallTableProcedures(TOndrel1& w);        // Manipular1
void InstallAnovaProcedures(TOndrel1& w);        // Anava1
void InstallDesignProcedures(TOndrel1& w);       // Planosexperimentais1
void InstallKernelProcedures(TOndrel1& w);       // Estimadorkerneldedensidades1
void InstallDescriptiveProcedures(TOndrel1& w);  // Estatisticasdescritivas1
void InstallNormalityProcedures(TOndrel1& w);    // Aplicar1, Calcularai1, Calcularprobabilidade1
void InstallCalculatorProcedures(TOndrel1& w);   // Clculodeprobabilidades1
void InstallEstimationProcedures(TOndrel1& w);   // Estimao1, Testesdehipsteses1
void InstallRegressionProcedures(TOndrel1& w);   // Regressolinear1, Seleo1
void InstallBootstrapProcedures(TOndrel1& w);    // Comparaesmltiplas1

}  // namespace ondrel::gui
