#pragma once

#include <QString>
#include <QStringList>

namespace ondrel::gui {

// The files the user opened or saved lately (tables and reports), most recent
// first, kept in the user's settings so that the list outlives the run. Each file
// is there once, under its absolute path; the list holds at most kMaxRecentFiles.
inline constexpr int kMaxRecentFiles = 8;

QStringList RecentFiles();
// Puts the file at the head of the list (moving it there if it was already in it).
void NoteRecentFile(const QString& path);
void ForgetRecentFile(const QString& path);
void ClearRecentFiles();

}  // namespace ondrel::gui
