// Opening a web page in the desktop's default browser from the main window.
#pragma once

#include <QUrl>

class TformMain;

// Opens the page with the default browser; when nothing can open it (or the
// address is empty), a message on the main window says so. False when not opened.
bool OpenWebPage(TformMain &main, const QUrl &url);
