#include "gui/report/report_recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTextEdit>

#include "gui/report/report_window.h"
#include "gui/report/report_windows.h"

namespace ondrel::gui {
namespace {

const QString kIndex = QStringLiteral("indice.txt");
const QString kLock = QStringLiteral("sessao.lock");

// The index lists one copy a line: file name, tab, the window's caption.
void WriteIndex(const QString& folder, const QList<QPair<QString, QString>>& entries) {
  QSaveFile f(folder + QLatin1Char('/') + kIndex);
  if (!f.open(QIODevice::WriteOnly)) return;
  QByteArray bytes;
  for (const auto& [file, caption] : entries) {
    QString c = caption;
    c.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bytes += (file + QLatin1Char('\t') + c + QLatin1Char('\n')).toUtf8();
  }
  f.write(bytes);
  f.commit();
}

}  // namespace

QString ReportRecovery::DefaultBase() {
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  return data + QStringLiteral("/Ondrel/recuperacao");
}

ReportRecovery::ReportRecovery(QString base, QObject* parent)
    : QObject(parent), base_(base.isEmpty() ? DefaultBase() : std::move(base)) {
  session_ = base_ + QStringLiteral("/sessao-%1-%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QDateTime::currentMSecsSinceEpoch());
  if (QDir().mkpath(session_)) {
    lock_ = std::make_unique<QLockFile>(session_ + QLatin1Char('/') + kLock);
    // A live run's lock never goes stale by age; only its process ending frees it.
    lock_->setStaleLockTime(0);
    lock_->tryLock(0);
  }
  connect(&timer_, &QTimer::timeout, this, &ReportRecovery::SaveNow);
}

ReportRecovery::~ReportRecovery() {
  // A run whose objects are torn down normally has ended normally.
  Finish();
}

void ReportRecovery::StartTimer(int ms) {
  timer_.start(ms);
}

void ReportRecovery::SaveNow() {
  if (finished_ || lock_ == nullptr || !lock_->isLocked()) return;
  QHash<const ReportWindow*, Copy> kept;
  QList<QPair<QString, QString>> index;
  bool moved = false;
  for (ReportWindow* w : AllReportWindows()) {
    // Only what the user has in view: a report closed with "No" to the save
    // question, or one never shown (a chain that stopped early), is not their work.
    if (!w->isVisible() || !w->Changed() || w->editor->document()->isEmpty()) continue;
    Copy copy = copies_.value(w);
    if (copy.file.isEmpty()) copy.file = QStringLiteral("relatorio-%1.rtf").arg(nextCopy_++);
    if (copy.version != w->ContentVersion() || !copies_.contains(w)) {
      if (!w->WriteCopy(session_ + QLatin1Char('/') + copy.file)) continue;
      copy.version = w->ContentVersion();
      moved = true;
    }
    kept.insert(w, copy);
    index.push_back({copy.file, w->DocumentName()});
  }
  // Copies of reports saved, discarded or closed for good are not work to recover.
  for (auto it = copies_.cbegin(); it != copies_.cend(); ++it) {
    if (kept.contains(it.key())) continue;
    QFile::remove(session_ + QLatin1Char('/') + it->file);
    moved = true;
  }
  copies_ = std::move(kept);
  if (moved) WriteIndex(session_, index);
}

void ReportRecovery::Finish() {
  if (finished_) return;
  finished_ = true;
  timer_.stop();
  if (lock_ != nullptr) {
    lock_->unlock();
    QDir(session_).removeRecursively();
  }
}

QList<ReportWindow*> ReportRecovery::Restore() {
  QList<ReportWindow*> made;
  const QDir base(base_);
  const QStringList runs =
      base.entryList({QStringLiteral("sessao-*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& run : runs) {
    const QString folder = base.filePath(run);
    if (QDir::cleanPath(folder) == QDir::cleanPath(session_)) continue;
    QLockFile other(folder + QLatin1Char('/') + kLock);
    other.setStaleLockTime(0);
    // A lock still held belongs to another Ondrel running now.
    if (!other.tryLock(0)) continue;
    QFile index(folder + QLatin1Char('/') + kIndex);
    if (index.open(QIODevice::ReadOnly)) {
      const QStringList lines = QString::fromUtf8(index.readAll()).split(QLatin1Char('\n'));
      for (const QString& line : lines) {
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0) continue;
        const QString file = line.left(tab);
        if (file.contains(QLatin1Char('/'))) continue;
        auto* w = new ReportWindow(nullptr);
        w->setObjectName(QStringLiteral("FormNotaRichRecuperado%1").arg(made.size() + 1));
        if (!w->LoadFile(QDir(folder).filePath(file))) {
          delete w;
          continue;
        }
        w->setWindowTitle(QStringLiteral("Relatório recuperado - ") + line.mid(tab + 1));
        // Recovered text was never saved: leaving asks about it again.
        w->MarkRecovered();
        made.push_back(w);
      }
    }
    index.close();
    other.unlock();
    QDir(folder).removeRecursively();
  }
  return made;
}

}  // namespace ondrel::gui
