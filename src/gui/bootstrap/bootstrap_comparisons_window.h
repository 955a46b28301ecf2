#pragma once

#include <QDialog>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "bootstrap/bootstrap_engine.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace ondrel::gui {

class TableSource;

// "Comparações múltiplas via bootstrap": picks the classification and response
// columns and the procedure, and runs the bootstrap comparisons off the window's
// thread with a progress bar and a Cancel button. A finished run replaces the
// start-up report window's text and shows it; a cancelled run writes nothing.
class BootstrapComparisonsWindow : public QDialog {
  Q_OBJECT

 public:
  explicit BootstrapComparisonsWindow(TableSource& table, QWidget* parent = nullptr);
  ~BootstrapComparisonsWindow() override;

  void OpenTableFile();
  void ShowComparisonOptions();
  void Analyse();
  void CancelRun();
  bool Running() const { return worker_.joinable(); }

  // Tests fix the seed and the number of threads; otherwise the seed comes from the
  // run-time generator, re-seeded from the clock whenever the window opens, and
  // every core works.
  void SetFixedSeed(std::optional<std::uint64_t> seed) { fixedSeed_ = seed; }
  void SetThreads(unsigned threads) { threads_ = threads; }

  QPushButton* openFileButton;
  QComboBox* classificationCombo;
  QListWidget* responseList;
  QLineEdit* decimalsEdit;
  QLineEdit* samplesEdit;
  QLineEdit* alphaEdit;
  QGroupBox* comparisonGroup;
  QRadioButton* controlRadio;
  QRadioButton* allPairsRadio;
  QGroupBox* allPairsGroup;
  QRadioButton* tukeyRadio;
  QRadioButton* snkRadio;
  QRadioButton* scottKnottRadio;
  QLabel* controlLabel1;
  QLabel* controlLabel2;
  QLabel* controlLabel3;
  QLineEdit* controlEdit;
  QPushButton* analyseButton;
  QProgressBar* progressBar;
  QPushButton* cancelButton;
  QAction* changeAction;
  QAction* quitAction;
  QAction* analyseAction;

 signals:
  // A run ended: `reported` is false when it was cancelled or refused.
  void RunFinished(bool reported);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void ListColumns();
  void SetRunning(bool running);
  // Called on the window's thread when run `id` ends; outcome holds its result.
  void Finish(int id, std::shared_ptr<void> outcome,
              std::shared_ptr<bootstrap::BootstrapRequest> request);
  void StopWorker();

  TableSource& table_;
  std::optional<std::uint64_t> fixedSeed_;
  unsigned threads_ = 0;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  int runId_ = 0;  // a run's result is taken only while it is the current run
};

}  // namespace ondrel::gui
