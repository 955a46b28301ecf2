#pragma once

#include <QHash>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

namespace ondrel::gui {

class ReportWindow;

// Keeps a copy of every unsaved report in the user's data folder while the program
// runs, so a crash, a killed process or a power cut loses at most the last few
// seconds of work; the next start opens those copies again.
//
// Each run writes into a folder of its own (base/sessao-PID-TIME) guarded by a lock
// file. A folder whose lock is free belongs to a run that did not end normally:
// Restore() reopens its reports. A run that ends normally removes its folder.
class ReportRecovery : public QObject {
  Q_OBJECT

 public:
  // base: where the run folders live; empty means the user's data folder
  // (~/.local/share/Ondrel/recuperacao).
  explicit ReportRecovery(QString base = QString(), QObject* parent = nullptr);
  ~ReportRecovery() override;

  static QString DefaultBase();

  // Writes a copy of every changed report in view (minimised counts) whose text
  // moved since its last copy, and removes the copies of reports saved, closed or
  // gone since.
  void SaveNow();
  // The copies are taken every `ms` milliseconds.
  void StartTimer(int ms);
  // The run ended normally: its folder goes.
  void Finish();

  // Reopens, each in a new report window marked unsaved, the reports of runs that
  // did not end normally, then removes their folders. Returns the windows made.
  QList<ReportWindow*> Restore();

  const QString& SessionFolder() const { return session_; }

 private:
  QString base_;
  QString session_;
  std::unique_ptr<QLockFile> lock_;
  QTimer timer_;
  struct Copy {
    QString file;
    quint64 version = 0;
  };
  QHash<const ReportWindow*, Copy> copies_;
  int nextCopy_ = 1;
  bool finished_ = false;
};

}  // namespace ondrel::gui
