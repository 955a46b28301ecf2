// Times one re-estimation in the chart window, as after a change of h, with the curve
// drawn: bench_kernel_chart N POINTS (run with QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "gui/kernel/kernel_chart_window.h"
#include "gui/kernel/kernel_choice_dialog.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
  const int points = argc > 2 ? std::atoi(argv[2]) : 500;
  ondrel::gui::KernelSession session;
  ondrel::kernel::KernelSample sample;
  std::mt19937_64 engine(7);
  std::normal_distribution<double> normal(10, 3);
  sample.sorted.resize(n);
  for (double& v : sample.sorted) v = normal(engine);
  std::sort(sample.sorted.begin(), sample.sorted.end());
  session.sample = std::move(sample);
  session.request.points = points;
  ondrel::gui::KernelChoiceDialog choice;
  ondrel::gui::KernelChartWindow window(session, choice);
  window.show();
  window.Reestimate();
  app.processEvents();
  double best = 1e300;
  double bestCpu = 1e300;
  for (int rep = 0; rep < 10; ++rep) {
    // A new h each time, typed and applied as the user does.
    window.bandwidthEdit->setText(QString::number(0.1 + 0.01 * rep));
    QElapsedTimer t;
    t.start();
    const std::clock_t c0 = std::clock();
    window.bandwidthButton->click();
    window.chartView->repaint();
    const std::clock_t c1 = std::clock();
    best = std::min(best, static_cast<double>(t.nsecsElapsed()) / 1e6);
    bestCpu = std::min(bestCpu, 1000.0 * static_cast<double>(c1 - c0) / CLOCKS_PER_SEC);
  }
  std::printf(
      "chart window, n=%zu points=%d, Gaussian: best of 10 re-estimations with redraw: "
      "%.1f ms wall, %.1f ms CPU\n",
      n, points, best, bestCpu);
  return 0;
}
