#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

#include "gui/report/report_recovery.h"
#include "gui/report/report_window.h"
#include "gui/support/gui_test_support.h"

namespace ondrel::gui {
namespace {

QStringList CopiesIn(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
}

// Unsaved reports are copied aside; a report saved or left unchanged has no copy;
// a run that ends normally leaves nothing behind.
TEST(ReportRecovery, CopiesFollowTheUnsavedReports) {
  test::ScriptedPrompterScope prompts;
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  auto unsaved = std::make_unique<ReportWindow>();
  auto untouched = std::make_unique<ReportWindow>();
  auto hidden = std::make_unique<ReportWindow>();
  unsaved->AppendReport("Análise de variância\r\nCatuaí  12,5\r\n");
  hidden->AppendReport("uma cadeia interrompida, nunca mostrada\r\n");
  unsaved->show();
  untouched->show();

  ReportRecovery recovery(base.path());
  const QString session = recovery.SessionFolder();
  recovery.SaveNow();
  ASSERT_EQ(CopiesIn(session).size(), 1);
  QFile copy(QDir(session).filePath(CopiesIn(session).front()));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_TRUE(copy.readAll().startsWith("{\\rtf"));

  // Saved: nothing left to recover.
  unsaved->Dialogs().saveFileName = [&](const QString&) -> std::optional<QString> {
    return base.filePath(QStringLiteral("salvo.rtf"));
  };
  ASSERT_TRUE(unsaved->SaveAs());
  recovery.SaveNow();
  EXPECT_TRUE(CopiesIn(session).isEmpty());

  recovery.Finish();
  EXPECT_FALSE(QDir(session).exists());
}

// What a run that crashed left is reopened at the next start, marked unsaved and
// kept from the procedures; a folder another running program holds is left alone.
TEST(ReportRecovery, ACrashedRunsReportsComeBack) {
  test::ScriptedPrompterScope prompts;
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  QString crashedFolder;
  {
    auto lost = std::make_unique<ReportWindow>();
    lost->setWindowTitle(QStringLiteral("Relatórios em RTF3"));
    lost->AppendReport("Teste de Tukey\r\nCatuaí   a\r\n");
    lost->showMinimized();
    ReportRecovery crashed(base.path());
    crashedFolder = crashed.SessionFolder();
    crashed.SaveNow();
    // A crash: the process dies without Finish(). Its lock dies with it; here the
    // lock file is removed, which is what a dead process's stale lock amounts to.
    QFile::remove(QDir(crashedFolder).filePath(QStringLiteral("sessao.lock")));
    QDir().rename(crashedFolder, crashedFolder + QStringLiteral("-x"));
    crashedFolder += QStringLiteral("-x");
    crashed.Finish();
  }
  ASSERT_EQ(CopiesIn(crashedFolder).size(), 1);
  // Another program running now: its folder is held and stays.
  ReportRecovery running(base.path());
  auto busy = std::make_unique<ReportWindow>();
  busy->AppendReport("outro programa\r\n");
  busy->show();
  running.SaveNow();

  ReportRecovery next(base.path());
  const QList<ReportWindow*> back = next.Restore();
  ASSERT_EQ(back.size(), 1);
  std::unique_ptr<ReportWindow> restored(back.front());
  EXPECT_EQ(restored->ReportText(), "Teste de Tukey\r\nCatuaí   a\r\n");
  EXPECT_EQ(restored->windowTitle(), QStringLiteral("Relatório recuperado - Relatórios em RTF3"));
  EXPECT_TRUE(restored->Changed());
  EXPECT_TRUE(restored->KeptByUser());
  EXPECT_FALSE(QDir(crashedFolder).exists());
  EXPECT_TRUE(QDir(running.SessionFolder()).exists());
  EXPECT_EQ(CopiesIn(running.SessionFolder()).size(), 1);
}

}  // namespace
}  // namespace ondrel::gui
