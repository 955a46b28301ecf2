#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace ondrel::gui {

// Asks the desktop to open a URL (the manual in the browser, a mailto: address, a
// web page). Tests install an opener that records the URL instead.
bool OpenWithDesktop(const QUrl& url);
// nullptr restores the desktop's own opener.
void SetDesktopOpener(std::function<bool(const QUrl&)> opener);

// The first page of the user manual: beside the program (manual/index.html), in the
// installed share folder, or in the source tree's docs/manual.
QString ManualIndexPath();

}  // namespace ondrel::gui
